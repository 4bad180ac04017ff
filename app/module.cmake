# The `digger` program: the run logic in a library the tests and the benchmark call, and a thin main.
digger_library(digger_app DIR ${CMAKE_CURRENT_LIST_DIR}/lib DEPS content nlohmann_json::nlohmann_json)
add_executable(digger ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(digger PRIVATE digger_app)
set_target_properties(digger PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app)

digger_tests(test_app DIR ${CMAKE_SOURCE_DIR}/tests/app DEPS digger_app)
# Its own program: it replaces operator new to count allocations.
digger_tests(test_steady DIR ${CMAKE_SOURCE_DIR}/tests/steady DEPS digger_app)
if(TARGET test_steady)
  target_sources(test_steady PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/AllocationCounter.cpp)
  # Names in the stacks DIGGER_ALLOCATION_STACKS prints.
  target_link_options(test_steady PRIVATE -rdynamic)
endif()

# Under the sanitizers, a long headless game: twelve rounds from level 1.
if(DIGGER_TESTS AND DIGGER_SANITIZE)
  add_test(NAME PlayTest.TwelveRoundsUnderTheSanitizers
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:digger> -DDATA=${CMAKE_BINARY_DIR}/play-rounds -DROUNDS=12
            -P ${CMAKE_SOURCE_DIR}/cmake/PlayRounds.cmake)
  set_tests_properties(PlayTest.TwelveRoundsUnderTheSanitizers PROPERTIES
    TIMEOUT 600 ENVIRONMENT "${DIGGER_TEST_ENVIRONMENT}")
endif()

if(DIGGER_TESTS AND EXISTS ${CMAKE_SOURCE_DIR}/tests/e2e)
  digger_tests(test_e2e DIR ${CMAKE_SOURCE_DIR}/tests/e2e DEPS nlohmann_json::nlohmann_json SQLite::SQLite3)
  if(TARGET test_e2e)
    target_compile_definitions(test_e2e PRIVATE DIGGER_EXE="$<TARGET_FILE:digger>"
                                                DIGGER_TRACE_DIR="${CMAKE_SOURCE_DIR}/tests/e2e/traces")
    add_dependencies(test_e2e digger)
    # A disk whose syncs fail late, loaded into the program by the tests that need one.
    add_library(failing_sync MODULE ${CMAKE_SOURCE_DIR}/tests/support/FailingSync.cpp)
    target_compile_options(failing_sync PRIVATE -fno-sanitize=all)
    target_link_options(failing_sync PRIVATE -fno-sanitize=all)
    target_link_libraries(failing_sync PRIVATE ${CMAKE_DL_LIBS})
    target_compile_definitions(test_e2e PRIVATE DIGGER_FAILING_SYNC="$<TARGET_FILE:failing_sync>")
    add_dependencies(test_e2e failing_sync)
  endif()
endif()

digger_bench(bench_level FILE ${CMAKE_SOURCE_DIR}/bench/bench_level.cpp DEPS digger_app)
if(TARGET bench_level)
  target_sources(bench_level PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/AllocationCounter.cpp)
endif()
digger_bench(bench_saves FILE ${CMAKE_SOURCE_DIR}/bench/bench_saves.cpp DEPS digger_app)
digger_bench(bench_memory FILE ${CMAKE_SOURCE_DIR}/bench/bench_memory.cpp DEPS digger_app)
