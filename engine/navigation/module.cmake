digger_library(engine_navigation DIR ${CMAKE_CURRENT_LIST_DIR} DEPS engine_core)
digger_engine_part(engine_navigation)
digger_tests(test_engine_navigation DIR ${CMAKE_SOURCE_DIR}/tests/engine/navigation DEPS engine_navigation)
