digger_library(engine_base DIR ${CMAKE_CURRENT_LIST_DIR} DEPS Threads::Threads)
digger_engine_part(engine_base)
digger_tests(test_engine_base DIR ${CMAKE_SOURCE_DIR}/tests/engine/base DEPS engine_base)
