# Builds GoogleTest from GTEST_SOURCE_DIR as part of this project. Its targets
# have the names an installed GoogleTest has (GTest::gtest_main), so the tests'
# find_package(GTest) and links work as they do against installed libraries.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${GTEST_SOURCE_DIR} googletest EXCLUDE_FROM_ALL SYSTEM)
# GoogleTest and the tests catch exceptions, which emscripten does only when
# asked to at compile and link time (elsewhere this is the default).
target_compile_options(gtest PUBLIC -fexceptions)
target_link_options(gtest PUBLIC -fexceptions)
# MinGW's C++ library with Windows' own threads has no std::mutex, with which
# GoogleTest writes its Notification; it takes one made of a Win32 event, from
# a port header of its own that -iquote puts before the one it ships.
if(WIN32)
    target_compile_options(gtest PUBLIC "SHELL:-iquote ${CMAKE_CURRENT_LIST_DIR}/googletest-win32")
endif()

# An empty package configuration: the targets above are all it has to give.
set(GTest_DIR ${CMAKE_BINARY_DIR}/googletest-config CACHE PATH "" FORCE)
file(WRITE ${GTest_DIR}/GTestConfig.cmake "")
