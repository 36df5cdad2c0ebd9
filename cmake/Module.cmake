# lumenta_library(NAME SOURCES ... DEPS ...) makes one layer's static library.
function(lumenta_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    # A layer with no code yet still passes its dependencies on.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES
    UNITY_BUILD ${LUMENTA_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE ${LUMENTA_UNITY_BATCH_SIZE})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE lumenta_options)
endfunction()

# Test code is compiled with light optimisation and line tables only: it checks behaviour, is
# never timed, and compiles in about half the time of the optimised build. The code under test
# keeps the build's own flags.
function(lumenta_test_compile_options name)
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1 -g1>)
endfunction()

# lumenta_test(NAME SOURCES... DEPS ... [POSTGRES]) builds one GoogleTest executable and registers
# its cases. POSTGRES: the cases use the shared PostgreSQL test server (support/postgres_server.h),
# which the ctest fixture "postgres" starts before them and stops after them.
function(lumenta_test name)
  cmake_parse_arguments(ARG "POSTGRES" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES
    UNITY_BUILD ${LUMENTA_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE ${LUMENTA_UNITY_BATCH_SIZE})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main lumenta_options)
  lumenta_test_compile_options(${name})
  target_compile_definitions(${name} PRIVATE
    LUMENTA_RESOURCE_DIR="${LUMENTA_RESOURCE_DIR}"
    LUMENTA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  set(properties TIMEOUT 300)
  if(ARG_POSTGRES)
    target_link_libraries(${name} PRIVATE lumenta_test_postgres)
    list(APPEND properties FIXTURES_REQUIRED postgres
      ENVIRONMENT "LUMENTA_TEST_POSTGRES_STATE=${LUMENTA_POSTGRES_STATE_DIR}/postgres.json")
  endif()
  if(LUMENTA_TEST_PCH)
    # The test framework and the JSON library are what every test file parses first; one
    # precompiled header per test program parses them once instead of once per file.
    target_precompile_headers(${name} PRIVATE
      <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp>
      <functional> <map> <memory> <optional> <string> <string_view> <vector>)
    # GCC 12 reports out-of-bounds copies inside libstdc++'s own string code once these headers
    # are inlined from a precompiled header (a known false positive of that version).
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-array-bounds -Wno-stringop-overflow>)
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
