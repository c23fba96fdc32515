# The panel's bitmaps, drawn as text in panel/bitmaps/.
include(${CMAKE_CURRENT_SOURCE_DIR}/pictures.cmake)
velnor_part_pictures(panel)

velnor_part_tests(velnor_panel_tests ${CMAKE_CURRENT_SOURCE_DIR}/panel/tests)
