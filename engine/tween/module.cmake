digger_library(engine_tween DIR ${CMAKE_CURRENT_LIST_DIR} DEPS engine_core engine_ui engine_render)
digger_engine_part(engine_tween)
digger_tests(test_engine_tween DIR ${CMAKE_SOURCE_DIR}/tests/engine/tween DEPS engine_tween)
digger_bench(bench_tween FILE ${CMAKE_SOURCE_DIR}/bench/bench_tween.cpp DEPS engine_tween)
