# The records' tests: every service operation against the real setup services in a machine root.
include(${CMAKE_CURRENT_SOURCE_DIR}/testing/testing.cmake)
add_unit_tests(velnor_records_tests ${CMAKE_CURRENT_SOURCE_DIR}/records/tests)
if(TARGET velnor_records_tests)
  target_link_libraries(velnor_records_tests PRIVATE velnor_objects)
  velnor_use_setup_machine(velnor_records_tests)
  # The printers' tests use the spooler's fixture driver.
  add_dependencies(velnor_records_tests spooler_fixture_plain)
endif()
