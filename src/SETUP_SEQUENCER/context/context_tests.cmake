# The setup context's tests: construction, logging, update and release, and every acquisition and analysis
# against the real setup services in a machine root.
include(${CMAKE_CURRENT_SOURCE_DIR}/testing/testing.cmake)
add_unit_tests(velnor_context_tests ${CMAKE_CURRENT_SOURCE_DIR}/context/tests)
if(TARGET velnor_context_tests)
  target_link_libraries(velnor_context_tests PRIVATE velnor_objects)
  velnor_use_setup_machine(velnor_context_tests)
  # An older x86 package beside the machine's own packages, for a downgrade on both architectures.
  add_driver_package(velnor_context_package_x86_older OUTPUT ${velnor_packages}/x86_older STAND_INS LAYOUT x86
                     MODELS "Jiv TW 2100" "Jiv CW 3600" VERSION 6.0.0.1)
  # Discovery answers come from the discovery tests' responder peer.
  target_include_directories(velnor_context_tests PRIVATE ${CMAKE_SOURCE_DIR}/src/DRV_Setup/tests)
  add_dependencies(velnor_context_tests velnor_context_package_x86_older tervo_peer_responder spooler_fixture_plain)
endif()
