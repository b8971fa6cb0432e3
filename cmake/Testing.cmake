# Test helpers: core tests use GoogleTest, window tests use Qt Test offscreen.

# add_core_test(NAME SOURCES... LIBS libs...)
function(add_core_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  # SCRIPTED_PROMPTER_GTEST: an unscripted prompt fails the test (ScriptedPrompter.h).
  target_compile_definitions(${name} PRIVATE
    TESTDATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/testdata" SCRIPTED_PROMPTER_GTEST)
  add_test(NAME ${name} COMMAND ${name})
endfunction()

# add_window_test(NAME SOURCES... LIBS libs...): one Qt Test executable.
function(add_window_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test Qt6::Widgets)
  target_compile_definitions(${name} PRIVATE
    TESTDATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/testdata" SCRIPTED_PROMPTER_QTEST)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_FONTDIR=/usr/share/fonts/truetype/dejavu")
endfunction()
