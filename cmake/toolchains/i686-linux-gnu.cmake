# 32-bit x86 Linux at Debian's i386 baseline: no SSE maths, so float and double
# are evaluated on the x87 unit. Debian's cross compiler and the i386 multiarch
# libraries; run under qemu-i386.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(cross_triple i686-linux-gnu)
set(multiarch i386-linux-gnu)
set(qemu_cpu i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
