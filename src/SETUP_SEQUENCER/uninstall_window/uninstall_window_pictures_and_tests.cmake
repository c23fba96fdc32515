# The uninstall window's icons, drawn as text in uninstall_window/icons/.
include(${CMAKE_CURRENT_SOURCE_DIR}/pictures.cmake)
velnor_part_pictures(uninstall_window)

# The uninstall window's tests: a scripted user on the wizard thread, the test playing the session's thread on
# a machine whose printers and drivers the real setup services installed.
include(${CMAKE_CURRENT_SOURCE_DIR}/testing/testing.cmake)
velnor_part_tests(velnor_uninstall_window_tests ${CMAKE_CURRENT_SOURCE_DIR}/uninstall_window/tests)
if(TARGET velnor_uninstall_window_tests)
  # The UI kit's test helpers, and the context tests' machine with drivers and printers.
  target_include_directories(velnor_uninstall_window_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/ui/tests
                                                                   ${CMAKE_CURRENT_SOURCE_DIR}/context/tests)
  velnor_use_setup_machine(velnor_uninstall_window_tests)
  # A library of the sequencer's file name whose text table has long button captions.
  add_subdirectory(${CMAKE_CURRENT_SOURCE_DIR}/uninstall_window/tests/fixtures
                   ${CMAKE_CURRENT_BINARY_DIR}/uninstall_window_fixtures)
  # The help viewer the Help button opens.
  add_dependencies(velnor_uninstall_window_tests velnor_uninstall_long_texts winplat_hhctrl)
endif()
