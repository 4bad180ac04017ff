digger_library(zedad DIR ${CMAKE_CURRENT_LIST_DIR} DEPS utilities engine_net engine_services engine_physics)
digger_tests(test_zedad DIR ${CMAKE_SOURCE_DIR}/tests/zedad DEPS zedad)
digger_bench(bench_framework FILE ${CMAKE_SOURCE_DIR}/bench/bench_framework.cpp DEPS zedad utilities)
