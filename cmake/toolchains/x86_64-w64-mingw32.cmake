# 64-bit Windows with MinGW-w64: long double is the x87 80-bit format, as on
# x86-64 Linux. The compilers with POSIX threads, as GoogleTest needs std::mutex.
# Executables carry their C++ runtime (-static), so Wine runs them without the
# MinGW DLLs beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(cross_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${cross_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${cross_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${cross_triple}-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

# The tests run under Wine, which cmake/WinePrefix.cmake finds when tests are
# built: the program and its packages need no Wine.
