# Test helpers: core tests use GoogleTest, window tests use Qt Test offscreen.
#
# Every test has a time limit, so that a test that hangs fails the run in minutes
# instead of hanging it: add_core_test and add_window_test give one (TIMEOUT seconds,
# kTestTimeLimit unless the call says), a test added with add_test sets its own, and
# the test every_test_has_a_time_limit fails when one has none. A HEAVY test loads
# the machine (many processes, large files, a browser): heavy tests never run beside
# each other.
set(kTestTimeLimit 120)

# limit_test(NAME [TIMEOUT seconds] [HEAVY]): the time limit and the machine's share of
# one test.
function(limit_test name)
  cmake_parse_arguments(ARG "HEAVY" "TIMEOUT" "" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${kTestTimeLimit})
  endif()
  # The sanitizers make every test a few times slower.
  if(SANITIZE)
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 3")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  if(ARG_HEAVY)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK heavy)
  endif()
endfunction()

# add_core_test(NAME SOURCES... LIBS libs... [TIMEOUT seconds] [HEAVY])
function(add_core_test name)
  cmake_parse_arguments(ARG "HEAVY" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  # SCRIPTED_PROMPTER_GTEST: an unscripted prompt fails the test (ScriptedPrompter.h).
  target_compile_definitions(${name} PRIVATE
    TESTDATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/testdata" SCRIPTED_PROMPTER_GTEST)
  add_test(NAME ${name} COMMAND ${name})
  limit_test(${name} ${ARGN})
endfunction()

# add_window_test(NAME SOURCES... LIBS libs... [TIMEOUT seconds] [HEAVY]): one Qt Test
# executable.
function(add_window_test name)
  cmake_parse_arguments(ARG "HEAVY" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test Qt6::Widgets)
  target_compile_definitions(${name} PRIVATE
    TESTDATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/testdata" SCRIPTED_PROMPTER_QTEST)
  add_test(NAME ${name} COMMAND ${name})
  limit_test(${name} ${ARGN})
  # The windows remember their settings: each test program keeps them in a folder of
  # its own, away from the user's.
  set(home "${CMAKE_CURRENT_BINARY_DIR}/${name}-home")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;QT_QPA_FONTDIR=/usr/share/fonts/truetype/dejavu;XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data")
endfunction()

# Every test of the build, as ctest lists it, has a TIMEOUT of its own.
add_test(NAME every_test_has_a_time_limit
         COMMAND ${CMAKE_COMMAND} -DCTEST=${CMAKE_CTEST_COMMAND}
                 -P ${CMAKE_CURRENT_LIST_DIR}/EveryTestHasATimeLimit.cmake
         WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
limit_test(every_test_has_a_time_limit TIMEOUT 60)
