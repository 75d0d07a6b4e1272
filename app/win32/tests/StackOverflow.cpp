// The program's stack protector at work, linked in as it is into the program:
//
//   stack_overflow guard     prints the guard, which must be random: not zero,
//                            another on each run
//   stack_overflow smash N   writes N bytes into an 8-byte local array, which
//                            must end the program before the function returns
//   stack_overflow copy N    copies N bytes into it with memcpy, which the
//                            fortified call must refuse before it copies
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" std::uintptr_t __stack_chk_guard;

namespace {

// Through a volatile pointer, so that the compiler cannot see the overrun.
[[gnu::noinline]] int Smash(std::size_t length)
{
    char buffer[8] = {};
    char* volatile out = buffer;
    for (std::size_t i = 0; i < length; ++i)
        out[i] = 'x';
    return buffer[0];
}

[[gnu::noinline]] int Copy(const char* from, std::size_t length)
{
    char buffer[8] = {};
    std::memcpy(buffer, from, length);
    return buffer[0];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "guard") == 0) {
        std::printf("%0*" PRIxPTR "\n", static_cast<int>(2 * sizeof __stack_chk_guard),
                    __stack_chk_guard);
        return 0;
    }
    if (argc != 3)
        return 2;
    const std::size_t length = std::strtoul(argv[2], nullptr, 10);
    static char source[256];
    int result = 0;
    if (std::strcmp(argv[1], "smash") == 0)
        result = Smash(length);
    else if (std::strcmp(argv[1], "copy") == 0)
        result = Copy(source, length > sizeof source ? sizeof source : length);
    else
        return 2;
    std::printf("returned %d\n", result);
    return 0;
}
