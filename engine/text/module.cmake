digger_library(engine_text DIR ${CMAKE_CURRENT_LIST_DIR} DEPS engine_base nlohmann_json::nlohmann_json)
digger_engine_part(engine_text)
digger_tests(test_engine_text DIR ${CMAKE_SOURCE_DIR}/tests/engine/text DEPS engine_text)
