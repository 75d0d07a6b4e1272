// The stack protector's run time, the program's own. GCC's code built with
// -fstack-protector-strong compares a canary with __stack_chk_guard before a
// function returns and calls __stack_chk_fail when they differ; fortified
// calls (_FORTIFY_SOURCE: __memcpy_chk and kin, from MinGW's libssp) call
// __chk_fail when a copy would overrun its buffer. libssp's own ssp.o, which
// defines all three, seeds the guard through CryptoAPI (CryptAcquireContext,
// CryptGenRandom), and so loads bcrypt.dll, crypt32.dll and rsaenh.dll before
// main. Defined here, these are linked in place of ssp.o, which the link then
// never needs (were it pulled in, the link would fail on two definitions).
//
// The guard is seeded from the system's random number generator, RtlGenRandom
// (advapi32's SystemFunction036, which every process has loaded; under Wine it
// loads nothing more), by a constructor of the highest priority a program may
// give, so before any other constructor and before main. A protected function
// entered before the guard changes would fail its check on return: only the
// start-up code is on the stack here (MinGW's C run time, built without the
// protector), and GCC reads main's canary after its call to __main, which runs
// the constructors, as libssp relies on too. Without a random seed the program
// does not run at all, rather than with a guard one could guess.
//
// Nothing here has a canary of its own: it sets the guard, or ends the program
// because the stack can no longer be trusted. A failure writes one line to the
// standard error and ends the process at once with STATUS_STACK_BUFFER_OVERRUN,
// as Windows's own /GS failure does: no unwinding, no exit handlers, nothing
// that returns through the corrupted stack.

#include <windows.h>

#include <ntsecapi.h>

#include <cstdint>

#define NO_CANARY __attribute__((no_stack_protector))

extern "C" {
std::uintptr_t __stack_chk_guard = 0;
[[noreturn]] void __stack_chk_fail();
[[noreturn]] void __chk_fail();
}

namespace {

// 0xC0000409, the status of a stack buffer overrun (a fast fail).
constexpr UINT StackBufferOverrun = 0xC0000409U;

template <std::size_t Length>
[[noreturn]] NO_CANARY void Fail(const char (&message)[Length])
{
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error != nullptr && error != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(error, message, Length - 1, &written, nullptr);
    }
    TerminateProcess(GetCurrentProcess(), StackBufferOverrun);
    __builtin_trap();
}

// A guard of random bits whose lowest byte is zero, as glibc's: a string
// copied past its buffer stops at the canary's first byte, and a string read
// past it does not show the rest.
[[gnu::constructor(101)]] NO_CANARY void SeedStackGuard()
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::uintptr_t seed = 0;
        if (!RtlGenRandom(&seed, sizeof seed))
            break;
        seed &= ~static_cast<std::uintptr_t>(0xFF);
        if (seed != 0) {
            __stack_chk_guard = seed;
            return;
        }
    }
    Fail("*** no random seed for the stack protector ***: terminated\n");
}

} // namespace

extern "C" NO_CANARY void __stack_chk_fail()
{
    Fail("*** stack smashing detected ***: terminated\n");
}

extern "C" NO_CANARY void __chk_fail()
{
    Fail("*** buffer overflow detected ***: terminated\n");
}
