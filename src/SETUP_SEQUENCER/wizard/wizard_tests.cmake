# The wizard protocol's tests: a small wizard window of the tests' own, whose template lives in a library
# beside the tests, answered by scripts on the wizard thread.
velnor_part_tests(velnor_wizard_tests ${CMAKE_CURRENT_SOURCE_DIR}/wizard/tests)
if(TARGET velnor_wizard_tests)
  target_sources(velnor_wizard_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/wizard/tests/test_wizard_window.cpp)
  # The UI kit's test fixture (fresh modal driver per test).
  target_include_directories(velnor_wizard_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/ui/tests
                                                         ${CMAKE_CURRENT_SOURCE_DIR}/wizard/tests/fixtures)
  add_subdirectory(${CMAKE_CURRENT_SOURCE_DIR}/wizard/tests/fixtures ${CMAKE_CURRENT_BINARY_DIR}/wizard_fixtures)
  add_dependencies(velnor_wizard_tests velnor_wizard_test_window)
endif()
