digger_library(engine_services DIR ${CMAKE_CURRENT_LIST_DIR} DEPS engine_base engine_net engine_core CURL::libcurl)
digger_engine_part(engine_services)
digger_tests(test_engine_services DIR ${CMAKE_SOURCE_DIR}/tests/engine/services DEPS engine_services)
