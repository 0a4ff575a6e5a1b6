# kw_add_test(NAME SOURCES a.cpp b.cpp LIBS kw_map ...)
# One GoogleTest executable, its tests registered with CTest one by one.
function(kw_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # Tests find the build (for the executables) through KW_BUILD_DIR in their
  # environment, and the source tree's test data through a compile definition.
  target_compile_definitions(${name} PRIVATE
    KW_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    KW_BUILD_DIR_PATH="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "KW_BUILD_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# kw_add_fuzz_target(NAME SOURCES a.cpp LIBS kw_map ...)
# The source defines LLVMFuzzerTestOneInput. With KW_FUZZ (clang) it becomes a
# libFuzzer binary; otherwise it is linked with a replay driver that CTest runs
# over the seed corpus in fuzz/corpus/NAME plus a few thousand generated
# inputs, so every build exercises the target.
function(kw_add_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  if(KW_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/replay_driver.cpp)
    add_test(NAME fuzz_replay.${name}
             COMMAND ${name} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  endif()
endfunction()
