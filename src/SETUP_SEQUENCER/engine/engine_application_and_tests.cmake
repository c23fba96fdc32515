# The engine's tests: the walk over factories of scripted steps (over the sequencer's code), and the interface
# through the built Velnor.dll loaded by its file name from the setup folder of a machine root.
velnor_part_tests(velnor_engine_tests ${CMAKE_CURRENT_SOURCE_DIR}/engine/tests)

add_unit_tests(velnor_interface_tests ${CMAKE_CURRENT_SOURCE_DIR}/engine/interface_tests)
if(TARGET velnor_interface_tests)
  target_include_directories(velnor_interface_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                                                            ${CMAKE_SOURCE_DIR}/src/SETUP_SERVICES/interfaces)
  velnor_use_setup_machine(velnor_interface_tests)
  add_dependencies(velnor_interface_tests Velnor)
endif()

# The library's application object belongs to Velnor.dll alone; the deliverable is defined after the parts.
function(velnor_add_application_object)
  target_sources(Velnor PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/engine/library/velnor_app.cpp)
  target_include_directories(Velnor PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()
cmake_language(DEFER CALL velnor_add_application_object)
