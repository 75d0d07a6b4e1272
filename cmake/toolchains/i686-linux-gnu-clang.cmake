# 32-bit x86 Linux as i686-linux-gnu.cmake, compiled by clang with the GCC
# cross toolchain's headers and libraries.
set(CMAKE_C_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET i686-linux-gnu)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/i686-linux-gnu.cmake)
