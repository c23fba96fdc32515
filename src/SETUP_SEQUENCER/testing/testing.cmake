# The sequencer tests' machine: the setup folder's libraries, the stand-in backchannel component and the
# driver packages. A part's test target takes it with velnor_use_setup_machine(<target>).
include_guard(GLOBAL)

set(velnor_packages ${CMAKE_BINARY_DIR}/tests/velnor_packages)
set(velnor_package_targets)
foreach(package "multi multi 7.0.3.2" "x86 x86 7.0.3.2" "x64 x64 7.0.3.2" "x64_older x64 6.0.0.1")
  separate_arguments(fields UNIX_COMMAND ${package})
  list(GET fields 0 name)
  list(GET fields 1 layout)
  list(GET fields 2 version)
  add_driver_package(velnor_package_${name} OUTPUT ${velnor_packages}/${name} STAND_INS LAYOUT ${layout}
                     MODELS "Jiv TW 2100" "Jiv CW 3600" VERSION ${version})
  list(APPEND velnor_package_targets velnor_package_${name})
endforeach()
add_driver_package(velnor_package_missing_files OUTPUT ${velnor_packages}/missing_files STAND_INS LAYOUT multi
                   MODELS "Jiv TW 2100" "Jiv CW 3600" VERSION 7.0.3.2
                   OPTIONS --missing-file jivfykcom.dll --missing-file jivfyklen.dll)
add_driver_package(velnor_package_class_net OUTPUT ${velnor_packages}/class_net STAND_INS LAYOUT x64
                   MODELS "Jiv TW 2100" "Jiv CW 3600" VERSION 7.0.3.2 OPTIONS --class Net)
# The maker's second generation: its own family and its own row of a model the product shares.
foreach(layout x86 x64)
  add_driver_package(velnor_package_second_generation_${layout} OUTPUT ${velnor_packages}/second_generation_${layout}
                     STAND_INS LAYOUT ${layout} MODELS "Jiv MF 7200 - Vanta" VERSION 8.0.0.1 OPTIONS --family fyk2)
  list(APPEND velnor_package_targets velnor_package_second_generation_${layout})
endforeach()
list(APPEND velnor_package_targets velnor_package_missing_files velnor_package_class_net)
# Targets of other folders (the whole-package tests) take the machine too, where these variables are not seen.
set_property(GLOBAL PROPERTY velnor_packages ${velnor_packages})
set_property(GLOBAL PROPERTY velnor_package_targets ${velnor_package_targets})

function(velnor_use_setup_machine target)
  if(NOT TARGET ${target})
    return()
  endif()
  get_property(packages GLOBAL PROPERTY velnor_packages)
  get_property(package_targets GLOBAL PROPERTY velnor_package_targets)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/setup_machine.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/..)
  # The stand-in backchannel component is built with the setup services' tests.
  target_compile_definitions(${target} PRIVATE VELNOR_PACKAGES="${packages}"
                                               VELNOR_FIXTURES="${CMAKE_BINARY_DIR}/tests/pellam_fixtures")
  add_dependencies(${target} Pellam Logger Tervo process_stop_tool_64 process_stop_tool_86 pellam_fixture_backchannel
                   ${package_targets})
endfunction()
