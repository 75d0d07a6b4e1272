#include "DecimalSeparator.h"

#include <atomic>

namespace {

// The locale's separator is read on the first read, not before: a program that
// never formats never looks at the locale, and one that sets the separator
// before it formats (GO does) never pays for the look-up (in a browser the first
// Intl.NumberFormat loads the locale's data, tens of milliseconds).
constexpr int Unread = -1;
std::atomic<int> stored{Unread};

} // namespace

char DecimalSeparator()
{
    int current = stored.load(std::memory_order_relaxed);
    if (current == Unread) {
        const int fromLocale = static_cast<unsigned char>(LocaleDecimalSeparator(""));
        // Whoever stored first, a reader or a setter, decides.
        current = stored.compare_exchange_strong(current, fromLocale, std::memory_order_relaxed)
                      ? fromLocale
                      : current;
    }
    return static_cast<char>(current);
}

void SetDecimalSeparator(char separator)
{
    stored.store(static_cast<unsigned char>(separator), std::memory_order_relaxed);
}
