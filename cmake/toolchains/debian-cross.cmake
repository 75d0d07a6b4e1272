# What Debian's cross toolchains for ${cross_triple} share: the compilers, named
# by their version (i686-linux-gnu-g++-12), the newest installed unless the
# toolchain or the caller named them (GoogleTest's build wants C as well).
if(NOT CMAKE_CXX_COMPILER)
    file(GLOB compilers /usr/bin/${cross_triple}-g++-[0-9]*)
    if(NOT compilers)
        message(FATAL_ERROR "no ${cross_triple}-g++-<version> installed (tools/setup test)")
    endif()
    list(SORT compilers COMPARE NATURAL)
    list(POP_BACK compilers CMAKE_CXX_COMPILER)
    string(REPLACE "-g++-" "-gcc-" CMAKE_C_COMPILER ${CMAKE_CXX_COMPILER})
endif()

if(DEFINED multiarch AND EXISTS /usr/lib/${multiarch}/libc.so.6)
    # The target is a Debian architecture added with dpkg --add-architecture
    # (tools/setup foreign): its libraries, Qt among them, live beside the
    # host's in /usr/lib/${multiarch}, its headers in /usr/include, and Qt's
    # CMake packages use the host's moc and uic. The search stays unconfined and
    # takes the target's folders first.
    set(CMAKE_LIBRARY_ARCHITECTURE ${multiarch})
    set(PKG_CONFIG_EXECUTABLE /usr/bin/${multiarch}-pkg-config CACHE FILEPATH "")
    set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
    set(target_root /)
else()
    # Only the cross compiler's own C and C++ libraries, under /usr/${cross_triple}:
    # enough for the core.
    set(CMAKE_FIND_ROOT_PATH /usr/${cross_triple})
    set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
    set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
    set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
    set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
    set(target_root /usr/${cross_triple})
endif()

# Linux targets run under qemu's user mode, called for each program (no handler
# registered with the kernel), with the target's loader and libraries found
# under the same root.
if(DEFINED qemu_cpu)
    find_program(qemu qemu-${qemu_cpu} REQUIRED)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu} -L ${target_root})
endif()
