#include "DecimalSeparator.h"

#include <atomic>

namespace {

std::atomic<char>& Separator()
{
    // Initialised on first use, so a program that never formats never looks at the locale.
    static std::atomic<char> separator{LocaleDecimalSeparator("")};
    return separator;
}

} // namespace

char DecimalSeparator()
{
    return Separator().load(std::memory_order_relaxed);
}

void SetDecimalSeparator(char separator)
{
    Separator().store(separator, std::memory_order_relaxed);
}
