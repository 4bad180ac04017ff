digger_library(engine_math DIR ${CMAKE_CURRENT_LIST_DIR} DEPS engine_base)
digger_engine_part(engine_math)
digger_tests(test_engine_math DIR ${CMAKE_SOURCE_DIR}/tests/engine/math DEPS engine_math)
