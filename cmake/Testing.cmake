# Test helpers: core tests use GoogleTest, window tests use Qt Test offscreen.
#
# Every test has a time limit, so that a test that hangs fails the run in minutes
# instead of hanging it. The limit is given once, through these helpers: add_core_test
# and add_window_test give one (TIMEOUT seconds, kTestTimeLimit unless the call says),
# a test added with add_test gets its own from limit_test, and the test
# every_test_has_a_time_limit fails when a test has none or was not given its kind.
#
# Each test carries labels, so that one kind can be run alone (ctest -L window):
#   core     GoogleTest programs and other tests without a window
#   window   Qt Test programs, offscreen
#   browser  headless Chromium and the index page's scripts under Node
#   threads  code that runs on several threads (built under ThreadSanitizer too)
#   heavy    loads the machine (many processes, large files, a browser): heavy tests
#            never run beside each other
set(kTestTimeLimit 120)
set(kTestKinds core window browser)

# Every test labelled `threads`: `cmake --build . --target thread_tests` builds them
# alone (scripts/test --threads).
add_custom_target(thread_tests)

# limit_test(NAME KIND [TIMEOUT seconds] [HEAVY] [THREADS]): the time limit, the labels
# and the machine's share of one test. KIND is one of kTestKinds.
function(limit_test name kind)
  cmake_parse_arguments(ARG "HEAVY;THREADS" "TIMEOUT" "" ${ARGN})
  if(NOT kind IN_LIST kTestKinds)
    message(FATAL_ERROR "limit_test(${name}): the kind '${kind}' is none of ${kTestKinds}")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${kTestTimeLimit})
  endif()
  # The sanitizers make every test a few times slower.
  if(SANITIZE)
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 3")
  endif()
  set(labels ${kind})
  if(ARG_HEAVY)
    list(APPEND labels heavy)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK heavy)
  endif()
  if(ARG_THREADS)
    list(APPEND labels threads)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${labels}")
  # Set when the folder's CMakeLists.txt ends, so that a TIMEOUT set there by hand
  # cannot replace the one given here (nor drop the sanitizers' factor).
  cmake_language(EVAL CODE
    "cmake_language(DEFER CALL set_tests_properties [[${name}]] PROPERTIES TIMEOUT ${ARG_TIMEOUT})")
endfunction()

# add_test_program(NAME KIND SOURCES... LIBS libs... [TIMEOUT seconds] [HEAVY] [THREADS]):
# one test executable, run with no arguments.
function(add_test_program name kind)
  cmake_parse_arguments(ARG "HEAVY;THREADS" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  limit_test(${name} ${kind} ${ARGN})
  if(ARG_THREADS)
    add_dependencies(thread_tests ${name})
  endif()
endfunction()

# add_core_test(NAME SOURCES... LIBS libs... [TIMEOUT seconds] [HEAVY] [THREADS])
function(add_core_test name)
  add_test_program(${name} core ${ARGN})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main)
  # SCRIPTED_PROMPTER_GTEST: an unscripted prompt fails the test (ScriptedPrompter.h).
  target_compile_definitions(${name} PRIVATE SCRIPTED_PROMPTER_GTEST)
endfunction()

# add_window_test(NAME SOURCES... LIBS libs... [TIMEOUT seconds] [HEAVY]): one Qt Test
# executable.
function(add_window_test name)
  add_test_program(${name} window ${ARGN})
  target_link_libraries(${name} PRIVATE Qt6::Test Qt6::Widgets)
  target_compile_definitions(${name} PRIVATE SCRIPTED_PROMPTER_QTEST)
  # The windows remember their settings: each test program keeps them in a folder of
  # its own, away from the user's.
  set(home "${CMAKE_CURRENT_BINARY_DIR}/${name}-home")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;QT_QPA_FONTDIR=/usr/share/fonts/truetype/dejavu;XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data")
endfunction()

# Every test of the build, as ctest lists it, has a TIMEOUT and a kind of its own.
add_test(NAME every_test_has_a_time_limit
         COMMAND ${CMAKE_COMMAND} -DCTEST=${CMAKE_CTEST_COMMAND} "-DKINDS=${kTestKinds}"
                 -P ${CMAKE_CURRENT_LIST_DIR}/EveryTestHasATimeLimit.cmake
         WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
limit_test(every_test_has_a_time_limit core TIMEOUT 60)
