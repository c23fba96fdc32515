# The install, removal and finish steps' tests: sessions on the setup machine whose packages, drivers and
# printers the real setup services put in place, the wizard played by scripted users on templates 129 and 283.
velnor_part_tests(velnor_install_steps_tests ${CMAKE_CURRENT_SOURCE_DIR}/install_steps/tests)
if(TARGET velnor_install_steps_tests)
  velnor_use_setup_machine(velnor_install_steps_tests)
  # The context's test support, the uninstall window's page reading, the error dialog's ids.
  target_include_directories(velnor_install_steps_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/context/tests
                                                                ${CMAKE_CURRENT_SOURCE_DIR}/uninstall_window/tests
                                                                ${CMAKE_SOURCE_DIR}/platform/ui/tests)
  # Packages of three models, for upgrades of three drivers, and a row of older x64 packages to clean up.
  set(install_steps_packages ${CMAKE_BINARY_DIR}/tests/install_steps_packages)
  set(install_steps_package_targets)
  foreach(package "three_x86 x86 7.0.3.2" "three_x64 x64 7.0.3.2" "three_x64_older x64 6.0.0.1"
                  "x64_6002 x64 6.0.0.2" "x64_6003 x64 6.0.0.3" "x64_6004 x64 6.0.0.4" "x64_6005 x64 6.0.0.5")
    separate_arguments(fields UNIX_COMMAND ${package})
    list(GET fields 0 name)
    list(GET fields 1 layout)
    list(GET fields 2 version)
    add_driver_package(install_steps_package_${name} OUTPUT ${install_steps_packages}/${name} STAND_INS
                       LAYOUT ${layout} MODELS "Jiv TW 2100" "Jiv TW 2200" "Jiv CW 3600" VERSION ${version})
    list(APPEND install_steps_package_targets install_steps_package_${name})
  endforeach()
  add_dependencies(velnor_install_steps_tests ${install_steps_package_targets})
  target_compile_definitions(velnor_install_steps_tests PRIVATE INSTALL_STEPS_PACKAGES="${install_steps_packages}")
endif()
