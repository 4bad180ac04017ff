# Sanitizer builds. DIGGER_SANITIZE=address checks memory and undefined behaviour, with the standard
# library's own checks on; DIGGER_SANITIZE=thread checks data races. Both stop at the first report.
# DIGGER_TEST_ENVIRONMENT holds the run-time options every test (and the program it starts) runs with.
set(DIGGER_TEST_ENVIRONMENT "")
string(TOLOWER "${DIGGER_SANITIZE}" _digger_san)
if(NOT _digger_san STREQUAL "off" AND NOT _digger_san STREQUAL "" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC's maybe-uninitialized analysis is unreliable with sanitizer code in the way (it flags the
  # standard library's regex engine, for one); the plain GCC build keeps the warning.
  add_compile_options(-Wno-maybe-uninitialized)
endif()

if(_digger_san STREQUAL "on" OR _digger_san STREQUAL "address")
  # The atomic reference counts libstdc++ uses with threads keep shared pointers honest: its
  # single-owner shortcut frees a control block without decrementing, which hides a count released
  # once too often.
  add_compile_definitions(_GLIBCXX_ASSERTIONS _GLIBCXX_TSAN=1)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
  set(DIGGER_TEST_ENVIRONMENT
    "ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
elseif(_digger_san STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  set(DIGGER_TEST_ENVIRONMENT
    "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1")
elseif(NOT _digger_san STREQUAL "off" AND NOT _digger_san STREQUAL "")
  message(FATAL_ERROR "DIGGER_SANITIZE must be OFF, address or thread, not '${DIGGER_SANITIZE}'")
endif()
