# The Windows programs' tests run under Wine in a prefix of the build tree's
# own, made here once: a first start takes seconds, longer than test discovery
# at build time may wait, and would otherwise fall to whichever test program is
# built first. Window tests each run in a copy of it (tools/testing/with-wine).
#
# Wine itself, the loader for the target's programs, its server and the
# settings of every Wine run are tools/testing/wineprefix.py's. 32-bit programs
# need Wine's 32-bit loader, an i386 program: on a kernel without 32-bit
# support it runs through qemu-i386 (tools/test-windows).
set(wineprefix_py ${PROJECT_SOURCE_DIR}/tools/testing/wineprefix.py)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(wine_arch x86_64)
else()
    set(wine_arch i686)
endif()
if(NOT WINE)
    execute_process(COMMAND ${Python3_EXECUTABLE} ${wineprefix_py} loader ${wine_arch}
        OUTPUT_VARIABLE wine OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(WINE ${wine} CACHE FILEPATH "The Wine loader the tests run the target's programs with")
endif()
# Test programs, and the build's test discovery, run through the tree's own
# script `wine`: Wine in a copy of the tree's prefix with the settings every
# Wine run has (tools/testing/wineprefix.py). A script, not a list of words for
# env: a list cannot carry the ';' of Wine's DLL overrides through test
# discovery. The copy is so that no Wine server ever runs in the prefix the
# window tests copy: a server saves the registry through temporary files in
# its prefix, and a copy made meanwhile can meet one half gone.
set(WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(WINE_RUN_PREFIX ${CMAKE_BINARY_DIR}/wineprefix-run)
execute_process(COMMAND ${Python3_EXECUTABLE} ${wineprefix_py} environment
    OUTPUT_VARIABLE wine_settings OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "([A-Z_]+)=([^\n]*)" "export \\1='\\2'" wine_settings "${wine_settings}")
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/wine
     CONTENT "#!/bin/sh\nexport WINEPREFIX='${WINE_RUN_PREFIX}'\n${wine_settings}\nexec '${WINE}' \"$@\"\n"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                      WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine)

execute_process(COMMAND ${Python3_EXECUTABLE} ${wineprefix_py} make ${WINE_PREFIX} ${WINE}
    RESULT_VARIABLE status)
if(NOT status)
    execute_process(COMMAND ${Python3_EXECUTABLE} ${wineprefix_py} copy ${WINE_PREFIX} ${WINE_RUN_PREFIX}
        RESULT_VARIABLE status)
endif()
if(status)
    message(FATAL_ERROR "Could not make the Wine prefixes ${WINE_PREFIX} and ${WINE_RUN_PREFIX}")
endif()

# Gives every test of the calling folder the prefix, for the helpers that copy
# it (tools/testing/with-wine, app/win32/tests/check_setup.py).
function(tests_use_wine_prefix)
    get_property(tests DIRECTORY PROPERTY TESTS)
    set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT WINEPREFIX=${WINE_PREFIX})
endfunction()
