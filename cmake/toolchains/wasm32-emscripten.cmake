# WebAssembly in a browser, with Debian's emscripten (/usr/share/emscripten, or
# EMSCRIPTEN_ROOT). Tests run under node.
set(EMSCRIPTEN_ROOT "/usr/share/emscripten" CACHE PATH "emscripten's installation")

# node 18 and later have fetch(), which the JavaScript of emscripten 3.1.6 then
# uses to read the .wasm file from a path, and fails; without it, it reads the file.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(NODE_JS_EXECUTABLE NAMES node nodejs REQUIRED)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${NODE_JS_EXECUTABLE};--no-experimental-fetch"
        CACHE STRING "How to run the target's programs")
endif()

include(${EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# emscripten catches no exceptions unless asked to. The program's code throws only
# on a programming error and catches nothing, so it is built as emscripten has it
# (a throw stops the program); the tests catch, and GoogleTest asks for catching
# in them (cmake/GoogleTestFromSources.cmake).

# libc++ instantiates std::string in its own library, and Debian's emscripten
# builds that library without inlining: each of the string's accessors stays a
# call of its own. WebKit's WebAssembly interpreter hands every function it
# calls often to its compiler, so GO's first press paid for a score of those
# small compilations (2.1 ms rather than 0.7). Instantiated in the program's
# own code, they are inlined, at 36 bytes more.
string(APPEND CMAKE_CXX_FLAGS_INIT " -D_LIBCPP_DISABLE_EXTERN_TEMPLATE")
