# Run by cpack after each generator: the zip written again in a fixed order,
# with fixed times and modes (reproducible_zip.py says why). PerGenerator.cmake
# has set SOURCE_DATE_EPOCH where the builder had not.
if(CPACK_GENERATOR STREQUAL "ZIP")
    foreach(zip IN LISTS CPACK_PACKAGE_FILES)
        execute_process(
            COMMAND ${CPACK_SETUP_PYTHON} ${CPACK_SETUP_REPRODUCIBLE_ZIP} ${zip}
                    $ENV{SOURCE_DATE_EPOCH}
            RESULT_VARIABLE status)
        if(status)
            message(FATAL_ERROR "Could not write ${zip} again")
        endif()
    endforeach()
endif()
