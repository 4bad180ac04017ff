digger_library(engine_threading DIR ${CMAKE_CURRENT_LIST_DIR} DEPS engine_base Threads::Threads)
digger_engine_part(engine_threading)
digger_tests(test_engine_threading DIR ${CMAKE_SOURCE_DIR}/tests/engine/threading DEPS engine_threading)
