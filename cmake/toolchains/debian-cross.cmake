# What Debian's cross toolchains for ${cross_triple} share: the compilers, named
# by their version (i686-linux-gnu-g++-12), the newest installed unless the
# toolchain or the caller named them (GoogleTest's build wants C as well), and
# the target's libraries and headers under /usr/${cross_triple}.
if(NOT CMAKE_CXX_COMPILER)
    file(GLOB compilers /usr/bin/${cross_triple}-g++-[0-9]*)
    if(NOT compilers)
        message(FATAL_ERROR "no ${cross_triple}-g++-<version> installed (tools/setup test)")
    endif()
    list(SORT compilers COMPARE NATURAL)
    list(POP_BACK compilers CMAKE_CXX_COMPILER)
    string(REPLACE "-g++-" "-gcc-" CMAKE_C_COMPILER ${CMAKE_CXX_COMPILER})
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${cross_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Linux targets run under qemu's user mode, which finds the target's libraries
# under the same root.
if(DEFINED qemu_cpu)
    find_program(qemu qemu-${qemu_cpu} REQUIRED)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu} -L /usr/${cross_triple})
endif()
