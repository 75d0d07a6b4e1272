# 32-bit Windows with MinGW-w64, the x87 unit for float and double as on the
# i686 Linux target. The compilers with POSIX threads, as GoogleTest needs
# std::mutex. Executables carry their C++ runtime (-static).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(cross_triple i686-w64-mingw32)
set(CMAKE_C_COMPILER ${cross_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${cross_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${cross_triple}-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

# Wine's 32-bit loader (wine32:i386), itself an i386 program: on a kernel
# without 32-bit support it runs through qemu-i386 (tools/test-windows).
find_program(WINE NAMES wine PATHS /usr/lib/wine NO_DEFAULT_PATH REQUIRED)
find_program(env env REQUIRED)
# Tests run in the build tree's own prefix (cmake/WinePrefix.cmake makes it).
set(WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${env} WINEPREFIX=${WINE_PREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= ${WINE})
