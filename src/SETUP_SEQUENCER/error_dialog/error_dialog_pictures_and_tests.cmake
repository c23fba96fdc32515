# The error dialog's bitmaps, drawn as text in error_dialog/bitmaps/.
include(${CMAKE_CURRENT_SOURCE_DIR}/pictures.cmake)
velnor_part_pictures(error_dialog)

velnor_part_tests(velnor_error_dialog_tests ${CMAKE_CURRENT_SOURCE_DIR}/error_dialog/tests)
if(TARGET velnor_error_dialog_tests)
  # The UI kit's test fixture (fresh modal driver per test).
  target_include_directories(velnor_error_dialog_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/ui/tests)
  # A stand-in of the sequencer library, whose resources the dialog prefers while it is loaded.
  add_subdirectory(${CMAKE_CURRENT_SOURCE_DIR}/error_dialog/tests/fixtures ${CMAKE_CURRENT_BINARY_DIR}/error_dialog_fixtures)
  add_dependencies(velnor_error_dialog_tests velnor_error_dialog_stand_in)
endif()
