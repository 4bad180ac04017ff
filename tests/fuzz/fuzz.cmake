# The fuzz targets: libFuzzer programs built with clang under the address and undefined-behaviour
# sanitizers, with only the engine parts and library sources they reach. scripts/fuzz.sh builds and runs
# them; each has a seed corpus in the folder of its name beside this file.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "DIGGER_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                    -fno-sanitize-recover=undefined)
add_link_options(-fsanitize=address,undefined)

# The engine modules the targets reach, as their module files describe them, and of the input module
# only the script readers: the rest of the engine (objects, frames, rendering) is left out.
foreach(m base math text storage)
  include(${CMAKE_SOURCE_DIR}/engine/${m}/module.cmake)
endforeach()
add_library(fuzz_engine STATIC
  ${CMAKE_SOURCE_DIR}/engine/input/KeyCode.cpp
  ${CMAKE_SOURCE_DIR}/engine/input/ScriptedInput.cpp
  ${CMAKE_SOURCE_DIR}/engine/input/RecordedInput.cpp)
target_link_libraries(fuzz_engine PUBLIC engine_base engine_math engine_text engine_storage)

add_library(fuzz_utilities STATIC
  ${CMAKE_SOURCE_DIR}/utilities/Common/BigNumberAlpha.cpp
  ${CMAKE_SOURCE_DIR}/utilities/Common/BigNumberBeta.cpp
  ${CMAKE_SOURCE_DIR}/utilities/Common/BinarySaver.cpp
  ${CMAKE_SOURCE_DIR}/utilities/Common/Encryption.cpp
  ${CMAKE_SOURCE_DIR}/utilities/Common/KeptText.cpp
  ${CMAKE_SOURCE_DIR}/utilities/Data/DataSaver.cpp)
target_link_libraries(fuzz_utilities PUBLIC fuzz_engine)

# Every .cpp beside this file is a target, fuzz_<name>, with its seeds in the folder <name>.
file(GLOB fuzz_targets CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
foreach(src IN LISTS fuzz_targets)
  get_filename_component(name ${src} NAME_WE)
  add_executable(fuzz_${name} ${src})
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(fuzz_${name} PRIVATE fuzz_utilities)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endforeach()
