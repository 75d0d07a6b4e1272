# 64-bit ARM Linux, Debian's arm64: long double is binary128 there, so the
# search takes its binary64 path. Debian's cross compiler and the arm64
# multiarch libraries; run under qemu-aarch64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(cross_triple aarch64-linux-gnu)
set(multiarch aarch64-linux-gnu)
set(qemu_cpu aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
