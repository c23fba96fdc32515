# The regional settings dialog's tests: the dialog on a printer of the real driver, installed from a package of
# the real driver's files through the setup services, read and written through the real jivfykmui.dll.
include(${CMAKE_CURRENT_SOURCE_DIR}/testing/testing.cmake)
velnor_part_tests(velnor_regional_settings_tests ${CMAKE_CURRENT_SOURCE_DIR}/regional_settings/tests)
if(TARGET velnor_regional_settings_tests)
  velnor_use_setup_machine(velnor_regional_settings_tests)
  # The UI kit's test fixture; the driver's DEVMODE layout and the recording browser of its tests.
  target_include_directories(velnor_regional_settings_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/ui/tests
                                                                    ${CMAKE_SOURCE_DIR}/src/qoh_uifull)
  add_driver_package(velnor_package_real_multi OUTPUT ${velnor_packages}/real_multi LAYOUT multi
                     MODELS "Jiv TW 2100" "Jiv CW 3600" VERSION 7.0.3.2)
  add_dependencies(velnor_regional_settings_tests velnor_package_real_multi)
endif()
