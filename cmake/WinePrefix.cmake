# The Windows programs' tests run under Wine in a prefix of the build tree's
# own, made here once: a first start takes seconds, longer than test discovery
# at build time may wait, and would otherwise fall to whichever test program is
# built first. Window tests each run in a copy of it (tools/testing/with-wine).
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
