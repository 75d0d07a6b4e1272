# The Windows programs' tests run under Wine in a prefix of the build tree's
# own, made here once: a first start takes seconds, longer than test discovery
# at build time may wait, and would otherwise fall to whichever test program is
# built first. Window tests each run in a copy of it (tools/testing/with-wine).
#
# Debian's wine64 package keeps its loader off PATH. 32-bit programs need Wine's
# 32-bit loader (wine32:i386), itself an i386 program: on a kernel without
# 32-bit support it runs through qemu-i386 (tools/test-windows).
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    find_program(WINE NAMES wine64 wine PATHS /usr/lib/wine REQUIRED)
else()
    find_program(WINE NAMES wine PATHS /usr/lib/wine NO_DEFAULT_PATH REQUIRED)
endif()
find_program(env env REQUIRED)
# Test programs, and the build's test discovery, run in the tree's own prefix.
# Wine is told to be quiet and not to offer its .NET and HTML engines, which
# console tests never need.
set(WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${env} WINEPREFIX=${WINE_PREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= ${WINE})

find_package(Python3 REQUIRED COMPONENTS Interpreter)
execute_process(
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/testing/wineprefix.py
            make ${WINE_PREFIX} ${WINE}
    RESULT_VARIABLE status)
if(status)
    message(FATAL_ERROR "Could not make the Wine prefix ${WINE_PREFIX}")
endif()

# Gives every test of the calling folder the prefix, for the helpers that copy
# it (tools/testing/with-wine, app/win32/tests/check_setup.py).
function(tests_use_wine_prefix)
    get_property(tests DIRECTORY PROPERTY TESTS)
    set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT WINEPREFIX=${WINE_PREFIX})
endfunction()
