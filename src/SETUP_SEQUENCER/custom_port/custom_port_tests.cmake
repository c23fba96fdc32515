# The custom port dialog's tests: the dialog between a stand-in of the install window on a thread of its own
# and the test playing the session, over the real setup services of the test machine.
include(${CMAKE_CURRENT_SOURCE_DIR}/testing/testing.cmake)
velnor_part_tests(velnor_custom_port_tests ${CMAKE_CURRENT_SOURCE_DIR}/custom_port/tests)
if(TARGET velnor_custom_port_tests)
  velnor_use_setup_machine(velnor_custom_port_tests)
endif()
