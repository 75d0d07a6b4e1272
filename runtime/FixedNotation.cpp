#include "FixedNotation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

[[noreturn]] void TooLong()
{
    throw std::length_error("number too long for its buffer");
}

// A non-negative integer in 32-bit limbs, the least significant first, with
// room for the largest finite long double times 10^64.
class BigInteger {
public:
    bool IsZero() const { return size_ == 0; }
    bool IsOdd() const { return size_ != 0 && (limbs_[0] & 1u) != 0; }

    // *this = *this * factor + addend.
    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend)
    {
        std::uint64_t carry = addend;
        for (std::size_t i = 0; i < size_; ++i) {
            carry += std::uint64_t{limbs_[i]} * factor;
            limbs_[i] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0) {
            if (size_ == kLimbs)
                TooLong();
            limbs_[size_++] = static_cast<std::uint32_t>(carry);
        }
    }

    void ShiftLeft(std::size_t bits)
    {
        if (IsZero())
            return;
        if (bits % 32 != 0)
            MultiplyAdd(std::uint32_t{1} << (bits % 32), 0);
        const std::size_t whole = bits / 32;
        if (size_ + whole > kLimbs)
            TooLong();
        std::copy_backward(limbs_, limbs_ + size_, limbs_ + size_ + whole);
        std::fill(limbs_, limbs_ + whole, 0u);
        size_ += whole;
    }

    // Shifts right by `bits` (at least one) and tells how what was shifted out
    // compares with half a unit of what is left: -1 less, 0 equal, 1 more.
    int ShiftRight(std::size_t bits)
    {
        const int rest = !Bit(bits - 1) ? -1 : AnyBitBelow(bits - 1) ? 1 : 0;
        const std::size_t whole = bits / 32;
        const unsigned part = bits % 32;
        if (whole >= size_) {
            size_ = 0;
            return rest;
        }
        std::copy(limbs_ + whole, limbs_ + size_, limbs_);
        size_ -= whole;
        if (part != 0) {
            for (std::size_t i = 0; i < size_; ++i) {
                const std::uint32_t high = i + 1 < size_ ? limbs_[i + 1] << (32 - part) : 0u;
                limbs_[i] = (limbs_[i] >> part) | high;
            }
        }
        Trim();
        return rest;
    }

    // Divides by `divisor` and returns the remainder.
    std::uint32_t Divide(std::uint32_t divisor)
    {
        std::uint64_t remainder = 0;
        for (std::size_t i = size_; i-- > 0;) {
            const std::uint64_t current = (remainder << 32) | limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        Trim();
        return static_cast<std::uint32_t>(remainder);
    }

private:
    static constexpr std::size_t kLimbs =
        (std::numeric_limits<long double>::max_exponent + 64 * 4) / 32 + 1;

    bool Bit(std::size_t index) const
    {
        const std::size_t limb = index / 32;
        return limb < size_ && ((limbs_[limb] >> (index % 32)) & 1u) != 0;
    }

    bool AnyBitBelow(std::size_t index) const
    {
        const std::size_t limb = index / 32;
        if (std::any_of(limbs_, limbs_ + std::min(limb, size_), [](std::uint32_t l) { return l; }))
            return true;
        const std::uint32_t below = (std::uint32_t{1} << (index % 32)) - 1;
        return limb < size_ && (limbs_[limb] & below) != 0;
    }

    void Trim()
    {
        while (size_ != 0 && limbs_[size_ - 1] == 0)
            --size_;
    }

    std::uint32_t limbs_[kLimbs]{};
    std::size_t size_ = 0;
};

template <typename Float>
std::string_view Write(std::span<char> buffer, Float value, int decimals)
{
    static_assert(std::numeric_limits<Float>::radix == 2);
    if (!std::isfinite(value))
        throw std::invalid_argument("only a finite number has a fixed notation");
    if (decimals < 0 || decimals > 64)
        throw std::invalid_argument("decimals out of range");

    // |value| = number * 2^exponent, the integer read from frexp's fraction
    // 32 bits at a time: each step scales by a power of two or takes away a
    // whole number that fits, so every one is exact in Float itself.
    int exponent = 0;
    Float fraction = std::frexp(std::fabs(value), &exponent);
    BigInteger number;
    while (fraction != 0) {
        fraction = std::ldexp(fraction, 32);
        const Float whole = std::floor(fraction);
        number.ShiftLeft(32);
        number.MultiplyAdd(1, static_cast<std::uint32_t>(whole));
        fraction -= whole;
        exponent -= 32;
    }

    // number = |value| * 10^decimals, rounded to an integer, ties to even.
    for (int i = 0; i < decimals; ++i)
        number.MultiplyAdd(10, 0);
    if (exponent >= 0) {
        number.ShiftLeft(static_cast<std::size_t>(exponent));
    } else {
        const int rest = number.ShiftRight(static_cast<std::size_t>(-exponent));
        if (rest > 0 || (rest == 0 && number.IsOdd()))
            number.MultiplyAdd(1, 1);
    }

    // The digits, the last first, until the integer part has at least one.
    char digits[std::numeric_limits<long double>::max_exponent10 + 64 + 2];
    std::size_t count = 0;
    const auto fractionDigits = static_cast<std::size_t>(decimals);
    while (!number.IsZero() || count <= fractionDigits)
        digits[count++] = static_cast<char>('0' + number.Divide(10));

    const bool negative = std::signbit(value);
    const std::size_t length = (negative ? 1 : 0) + count + (decimals > 0 ? 1 : 0);
    if (length >= buffer.size())
        TooLong();
    char* out = buffer.data();
    if (negative)
        *out++ = '-';
    for (std::size_t i = count; i-- > 0;) {
        *out++ = digits[i];
        if (i == fractionDigits && decimals > 0)
            *out++ = '.';
    }
    *out = '\0';
    return {buffer.data(), length};
}

} // namespace

std::string_view FixedNotation(std::span<char> buffer, double value, int decimals)
{
    return Write(buffer, value, decimals);
}

std::string_view FixedNotation(std::span<char> buffer, long double value, int decimals)
{
    return Write(buffer, value, decimals);
}
