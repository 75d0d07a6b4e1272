# 32-bit Windows with MinGW-w64, the x87 unit for float and double as on the
# i686 Linux target. Executables carry their C++ runtime (-static).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(cross_triple i686-w64-mingw32)
# The compilers with Windows' own threads (win32), not POSIX ones: the program
# starts no thread, and their C++ library needs no winpthread, which a static
# program otherwise carries (22 KB). Their libstdc++ (GCC 12) has no std::mutex;
# GoogleTest, which uses one, gets what it needs from
# cmake/GoogleTestFromSources.cmake.
set(CMAKE_C_COMPILER ${cross_triple}-gcc-win32)
set(CMAKE_CXX_COMPILER ${cross_triple}-g++-win32)
set(CMAKE_RC_COMPILER ${cross_triple}-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

# The tests run under Wine, which cmake/WinePrefix.cmake finds when tests are
# built: the program and its packages need no Wine.
