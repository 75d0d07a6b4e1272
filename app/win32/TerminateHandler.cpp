// What ends the program when an exception is not caught. libstdc++ installs
// this function, declared in <exception>, as the terminate handler; its own
// definition also names the exception's type, for which it links the C++ name
// demangler and MinGW's printf, over a quarter of the program. Defined here,
// it is linked in place of the library's and ends the program the same way:
// the exception's message on the standard error, then abort(), status 3.

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

void __gnu_cxx::__verbose_terminate_handler()
{
    // An exception thrown while the message is written ends here a second time.
    static bool terminating = false;
    if (terminating)
        std::abort();
    terminating = true;
    // The exception being handled, if any, is asked of the C++ ABI, as the
    // library's handler asks it.
    if (abi::__cxa_current_exception_type() == nullptr) {
        std::fputs("terminate called without an active exception\n", stderr);
    } else {
        try {
            throw;
        } catch (const std::exception& error) {
            std::fputs("terminate called after an uncaught exception: ", stderr);
            std::fputs(error.what(), stderr);
            std::fputs("\n", stderr);
        } catch (...) {
            std::fputs("terminate called after an uncaught exception\n", stderr);
        }
    }
    std::abort();
}
