digger_library(engine_render DIR ${CMAKE_CURRENT_LIST_DIR} DEPS engine_core)
digger_engine_part(engine_render)
digger_tests(test_engine_render DIR ${CMAKE_SOURCE_DIR}/tests/engine/render DEPS engine_render)
