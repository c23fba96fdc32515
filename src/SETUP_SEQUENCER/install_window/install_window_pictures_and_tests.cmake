# The install window's bitmaps and icon, drawn as text in install_window/bitmaps/ and icons/ (V).
include(${CMAKE_CURRENT_SOURCE_DIR}/pictures.cmake)
velnor_part_pictures(install_window)

# The install page content's tests (M): the pages' content and the answers of Next and Cancel on a context of
# the setup machine.
velnor_part_tests(velnor_install_content_tests ${CMAKE_CURRENT_SOURCE_DIR}/install_window/content_tests)
if(TARGET velnor_install_content_tests)
  velnor_use_setup_machine(velnor_install_content_tests)
endif()

# The install window's user actions (A): the text rules, and the window played by scripted users while the
# tests play the session's thread.
velnor_part_tests(velnor_install_actions_tests ${CMAKE_CURRENT_SOURCE_DIR}/install_window/action_tests)
if(TARGET velnor_install_actions_tests)
  velnor_use_setup_machine(velnor_install_actions_tests)
  # The recording user-interface library (printer options), the spooler's fixture driver, the recording HTML Help
  # control, and the recording browser of the driver interface's tests (a header).
  velnor_use_printer_ui_stand_in(velnor_install_actions_tests)
  add_dependencies(velnor_install_actions_tests spooler_fixture_plain winplat_hhctrl)
  target_include_directories(velnor_install_actions_tests PRIVATE ${CMAKE_SOURCE_DIR}/src/qoh_uifull)
endif()

# The install window's tests (V): a scripted user on the wizard thread while the test plays the session's thread.
velnor_part_tests(velnor_install_window_tests ${CMAKE_CURRENT_SOURCE_DIR}/install_window/tests)
if(TARGET velnor_install_window_tests)
  # The UI kit's test fixture (fresh modal driver per test).
  target_include_directories(velnor_install_window_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/ui/tests)
endif()
