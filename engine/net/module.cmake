digger_library(engine_net DIR ${CMAKE_CURRENT_LIST_DIR} DEPS engine_base CURL::libcurl Threads::Threads)
digger_engine_part(engine_net)
digger_tests(test_engine_net DIR ${CMAKE_SOURCE_DIR}/tests/engine/net DEPS engine_net)
