digger_library(engine_physics DIR ${CMAKE_CURRENT_LIST_DIR} DEPS engine_core)
digger_engine_part(engine_physics)
digger_tests(test_engine_physics DIR ${CMAKE_SOURCE_DIR}/tests/engine/physics DEPS engine_physics)
digger_bench(bench_physics FILE ${CMAKE_SOURCE_DIR}/bench/bench_physics.cpp DEPS engine_physics)
