# The panel's bitmaps, drawn as text in panel/bitmaps/.
include(${CMAKE_CURRENT_SOURCE_DIR}/pictures.cmake)
velnor_part_pictures(panel)

add_unit_tests(velnor_panel_tests ${CMAKE_CURRENT_SOURCE_DIR}/panel/tests)
if(TARGET velnor_panel_tests)
  target_link_libraries(velnor_panel_tests PRIVATE velnor_objects)
  # The program carries the sequencer's resources; the platform finds them through this symbol.
  target_link_options(velnor_panel_tests PRIVATE -Wl,--export-dynamic-symbol=winplat_resources)
endif()
