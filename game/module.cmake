digger_library(game DIR ${CMAKE_CURRENT_LIST_DIR} DEPS engine utilities zedad)
digger_tests(test_game DIR ${CMAKE_SOURCE_DIR}/tests/game DEPS game)
