# The printer list's pictures (drawn as text in bitmaps/ and icons/), its tests, and a stand-in of a
# driver's user-interface library that records the printer-options call, for these tests and the install
# window's.
include(${CMAKE_CURRENT_SOURCE_DIR}/pictures.cmake)
velnor_part_pictures(printer_list)

set(velnor_printer_ui_stand_in_dir ${CMAKE_BINARY_DIR}/tests/printer_ui_stand_in)
add_deliverable_library(velnor_test_printer_ui Jivfykmui.dll
                        SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/printer_list/tests/stand_in/printer_ui_stand_in.cpp)
set_target_properties(velnor_test_printer_ui PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${velnor_printer_ui_stand_in_dir})
target_include_directories(velnor_test_printer_ui PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})

# velnor_use_printer_ui_stand_in(<target>): the test program finds the stand-in at VELNOR_PRINTER_UI_STAND_IN
# (a host path) and includes "printer_list/tests/stand_in/printer_ui_stand_in.h".
function(velnor_use_printer_ui_stand_in target)
  if(NOT TARGET ${target})
    return()
  endif()
  target_compile_definitions(${target} PRIVATE
                             VELNOR_PRINTER_UI_STAND_IN="${velnor_printer_ui_stand_in_dir}/Jivfykmui.dll")
  add_dependencies(${target} velnor_test_printer_ui)
endfunction()

velnor_part_tests(velnor_printer_list_tests ${CMAKE_CURRENT_SOURCE_DIR}/printer_list/tests)
if(TARGET velnor_printer_list_tests)
  target_include_directories(velnor_printer_list_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/ui/tests)
  velnor_use_printer_ui_stand_in(velnor_printer_list_tests)
  # The printer-options tests install a printer of the spooler's fixture driver.
  add_dependencies(velnor_printer_list_tests spooler_fixture_plain)
endif()
