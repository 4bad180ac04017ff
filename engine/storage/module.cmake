digger_library(engine_storage DIR ${CMAKE_CURRENT_LIST_DIR} DEPS engine_base SQLite::SQLite3)
digger_engine_part(engine_storage)
digger_tests(test_engine_storage DIR ${CMAKE_SOURCE_DIR}/tests/engine/storage DEPS engine_storage)
