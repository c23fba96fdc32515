# The steps' tests: the diagnosis over machine roots of the setup machine, and the licence and mode pages
# played by a scripted user on the install window while the test runs the steps on the session's thread.
velnor_part_tests(velnor_steps_tests ${CMAKE_CURRENT_SOURCE_DIR}/steps/tests)
if(TARGET velnor_steps_tests)
  velnor_use_setup_machine(velnor_steps_tests)
  # The context's test support (its machine and its system seams), the error dialog's reading of what it
  # shows, and the UI kit's test fixture.
  target_include_directories(velnor_steps_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/context/tests
                                                        ${CMAKE_CURRENT_SOURCE_DIR}/error_dialog/tests
                                                        ${CMAKE_SOURCE_DIR}/platform/ui/tests)
endif()
