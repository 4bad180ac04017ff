digger_library(engine_core DIR ${CMAKE_CURRENT_LIST_DIR} DEPS engine_base engine_math)
digger_engine_part(engine_core)
digger_tests(test_engine_core DIR ${CMAKE_SOURCE_DIR}/tests/engine/core DEPS engine_core)
digger_bench(bench_frame FILE ${CMAKE_SOURCE_DIR}/bench/bench_frame.cpp DEPS engine_core)
