# Common warning and sanitizer flags, applied to every target of ours through lumenta_options.
add_library(lumenta_options INTERFACE)
target_compile_options(lumenta_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual
  -Wconversion -Wsign-conversion -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
if(LUMENTA_WERROR)
  target_compile_options(lumenta_options INTERFACE -Werror)
endif()
if(LUMENTA_SANITIZE)
  # float-cast-overflow by name: GCC's "undefined" leaves it out, and a float too large for the
  # int it is converted to is a fault worth catching (clang, which CI uses here, has it anyway).
  target_compile_options(lumenta_options INTERFACE
    -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined,float-cast-overflow)
  target_link_options(lumenta_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC's flow analysis sees through the sanitizers' instrumentation badly and reports
    # uninitialised reads and overlapping copies inside the standard library that are not
    # there. The plain build keeps both warnings as errors.
    target_compile_options(lumenta_options INTERFACE -Wno-maybe-uninitialized -Wno-restrict)
  endif()
endif()
if(LUMENTA_BUILD_FUZZ)
  # Every library is instrumented for coverage, so the fuzzers see inside them. The programs
  # (the tests, the game, the tools) are not: no fuzzer runs them, and the counters would only
  # make them bigger, slower to build and slower to run.
  target_compile_options(lumenta_options INTERFACE -fsanitize=address,undefined
    $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,STATIC_LIBRARY>:-fsanitize=fuzzer-no-link>
    -fno-omit-frame-pointer)
  target_link_options(lumenta_options INTERFACE -fsanitize=address,undefined)
endif()
