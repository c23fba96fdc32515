# Driver packages of the real driver files for the driver services' tests: one installed base, a newer and an
# older release of it, and its x86 build, all in the package tests' fixture folder.
set(driver_packages ${CMAKE_BINARY_DIR}/tests/setup_packages)
set(driver_package_targets)
foreach(package "x64_12571 x64 12.5.7.1" "x64_12580 x64 12.5.8.0" "x64_12569 x64 12.5.6.9" "x86_12571 x86 12.5.7.1")
  separate_arguments(fields UNIX_COMMAND ${package})
  list(GET fields 0 name)
  list(GET fields 1 layout)
  list(GET fields 2 version)
  add_driver_package(pellam_drivers_${name} OUTPUT ${driver_packages}/drivers_${name} LAYOUT ${layout}
                     MODELS "Jiv TW 2100" "Jiv CW 3600" VERSION ${version})
  list(APPEND driver_package_targets pellam_drivers_${name})
endforeach()
if(TARGET pellam_tests)
  target_compile_definitions(pellam_tests PRIVATE DRIVER_PACKAGES="${driver_packages}")
  add_dependencies(pellam_tests ${driver_package_targets} pellam_peer_hold)
endif()
