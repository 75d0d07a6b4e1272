// Prints what GO computes: the pair's five binary32 bit patterns and the three
// texts, to compare builds for different targets line for line.
#include "ClosestPair.h"
#include "DecimalSeparator.h"
#include "ResultText.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

void PrintBits(const char* name, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::printf("%-5s %08X  %.9g\n", name, static_cast<unsigned>(bits), static_cast<double>(value));
}

} // namespace

int main()
{
    SetDecimalSeparator('.');
    const TPointPair closest = FindClosestPair();
    PrintBits("Ax", closest.Ax);
    PrintBits("Ay", closest.Ay);
    PrintBits("Bx", closest.Bx);
    PrintBits("By", closest.By);
    PrintBits("ABsqr", closest.ABsqr);
    std::printf("A     %s\nB     %s\nAB    %s\n", CoordText(closest.Ax, closest.Ay).c_str(),
                CoordText(closest.Bx, closest.By).c_str(), FormatResult(Distance(closest)).c_str());
}
