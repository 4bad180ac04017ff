digger_library(content DIR ${CMAKE_CURRENT_LIST_DIR} DEPS game)
digger_tests(test_content DIR ${CMAKE_SOURCE_DIR}/tests/content DEPS content)
