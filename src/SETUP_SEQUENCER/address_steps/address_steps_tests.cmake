# The printer-address, port recommendation and sharing steps' tests: the real install wizard played by scripts
# while the steps run on the test's thread, over the setup machine's services, packages and discovery peer.
velnor_part_tests(velnor_address_steps_tests ${CMAKE_CURRENT_SOURCE_DIR}/address_steps/tests)
if(TARGET velnor_address_steps_tests)
  velnor_use_setup_machine(velnor_address_steps_tests)
  # The steps' test support (with the context's and the error dialog's) and the UI kit's test fixture; discovery
  # answers come from the discovery tests' responder peer.
  target_include_directories(velnor_address_steps_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/steps/tests
                             ${CMAKE_CURRENT_SOURCE_DIR}/context/tests ${CMAKE_CURRENT_SOURCE_DIR}/error_dialog/tests
                             ${CMAKE_SOURCE_DIR}/platform/ui/tests ${CMAKE_SOURCE_DIR}/src/DRV_Setup/tests)
  # Printers put in place by the tests use the spooler's fixture driver.
  add_dependencies(velnor_address_steps_tests tervo_peer_responder spooler_fixture_plain)
endif()
