# Helpers shared by the module.cmake files.

# digger_library(name DIR dir [DEPS targets...]): a static library of every .cpp under dir.
function(digger_library name)
  cmake_parse_arguments(A "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp)
  if(NOT srcs)
    # A module whose sources are still headers only.
    set(stub ${CMAKE_BINARY_DIR}/stubs/${name}.cpp)
    file(WRITE ${stub} "")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# digger_tests(name DIR dir [DEPS targets...]): one GoogleTest program of every .cpp under dir.
function(digger_tests name)
  if(NOT DIGGER_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 ENVIRONMENT "${DIGGER_TEST_ENVIRONMENT}")
endfunction()

# digger_bench(name FILE file [DEPS targets...]): one Google Benchmark program.
function(digger_bench name)
  if(NOT DIGGER_BENCH)
    return()
  endif()
  cmake_parse_arguments(A "" "FILE" "DEPS" ${ARGN})
  if(NOT EXISTS ${A_FILE})
    return()
  endif()
  add_executable(${name} ${A_FILE})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# digger_engine_part(target): adds a library to the `engine` target that links the whole platform layer.
function(digger_engine_part name)
  set_property(GLOBAL APPEND PROPERTY DIGGER_ENGINE_PARTS ${name})
endfunction()
