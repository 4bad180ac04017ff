# Plays the built-in content for a number of rounds from a fresh data folder and fails unless the
# program exits with 0 after reporting every round. The sanitizer builds run it as a test.
# Run with: cmake -DEXE=<digger> -DDATA=<folder> -DROUNDS=<n> -P cmake/PlayRounds.cmake
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
execute_process(COMMAND ${EXE} play --rounds ${ROUNDS} --level 1 --data ${DATA}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "digger exited with ${rc}\n${err}")
endif()
if(NOT out MATCHES "round ${ROUNDS}:")
  message(FATAL_ERROR "digger did not report round ${ROUNDS}\n${out}")
endif()
