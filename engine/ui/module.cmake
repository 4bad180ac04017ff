digger_library(engine_ui DIR ${CMAKE_CURRENT_LIST_DIR} DEPS engine_core engine_render)
digger_engine_part(engine_ui)
digger_tests(test_engine_ui DIR ${CMAKE_SOURCE_DIR}/tests/engine/ui DEPS engine_ui)
