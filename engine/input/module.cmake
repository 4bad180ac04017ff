digger_library(engine_input DIR ${CMAKE_CURRENT_LIST_DIR} DEPS engine_core)
digger_engine_part(engine_input)
digger_tests(test_engine_input DIR ${CMAKE_SOURCE_DIR}/tests/engine/input DEPS engine_input)
digger_bench(bench_input FILE ${CMAKE_SOURCE_DIR}/bench/bench_input.cpp DEPS engine_input)
