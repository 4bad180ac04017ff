digger_library(utilities DIR ${CMAKE_CURRENT_LIST_DIR} DEPS engine_core engine_math engine_text engine_threading engine_render engine_input engine_ui engine_storage engine_net engine_services engine_tween engine_physics engine_navigation)
digger_tests(test_utilities DIR ${CMAKE_SOURCE_DIR}/tests/utilities DEPS utilities)
