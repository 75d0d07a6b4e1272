# Read by cpack for each generator.
if(CPACK_GENERATOR STREQUAL "NSIS")
    string(APPEND CPACK_PACKAGE_FILE_NAME -setup)
endif()
# cpack stamps archive entries with SOURCE_DATE_EPOCH when it is set.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_SETUP_SOURCE_DATE_EPOCH)
    set(ENV{SOURCE_DATE_EPOCH} ${CPACK_SETUP_SOURCE_DATE_EPOCH})
endif()
