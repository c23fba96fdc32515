# The developer test entries' tests: the built Velnor.dll loaded by its file name on the setup machine, with the
# stand-in of the driver's user-interface library for the printer properties.
add_unit_tests(velnor_test_entries_tests ${CMAKE_CURRENT_SOURCE_DIR}/test_entries/tests)
if(TARGET velnor_test_entries_tests)
  target_include_directories(velnor_test_entries_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                                                               ${CMAKE_SOURCE_DIR}/src/SETUP_SERVICES/interfaces)
  velnor_use_setup_machine(velnor_test_entries_tests)
  velnor_use_printer_ui_stand_in(velnor_test_entries_tests)
  # The properties test installs a printer of the spooler's fixture driver.
  add_dependencies(velnor_test_entries_tests Velnor spooler_fixture_plain)
endif()
