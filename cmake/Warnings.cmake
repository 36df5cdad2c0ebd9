# Common warning and sanitizer flags, applied to every target of ours through lumenta_options.
add_library(lumenta_options INTERFACE)
target_compile_options(lumenta_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual
  -Wconversion -Wsign-conversion -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
if(LUMENTA_WERROR)
  target_compile_options(lumenta_options INTERFACE -Werror)
endif()
if(LUMENTA_SANITIZE)
  target_compile_options(lumenta_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(lumenta_options INTERFACE -fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC's flow analysis sees through the sanitizers' instrumentation badly and reports
    # uninitialised reads and overlapping copies inside the standard library that are not
    # there. The plain build keeps both warnings as errors.
    target_compile_options(lumenta_options INTERFACE -Wno-maybe-uninitialized -Wno-restrict)
  endif()
endif()
if(LUMENTA_BUILD_FUZZ)
  # Every library is instrumented for coverage, so the fuzzers see inside them.
  target_compile_options(lumenta_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-omit-frame-pointer)
  target_link_options(lumenta_options INTERFACE -fsanitize=address,undefined)
endif()
