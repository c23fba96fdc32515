# The browser start: one source shared with the printer interface DLL.
target_sources(velnor_objects PRIVATE ${CMAKE_SOURCE_DIR}/src/browser_start/browser_start.cpp)
target_include_directories(velnor_objects PUBLIC ${CMAKE_SOURCE_DIR}/src/browser_start)

velnor_part_tests(velnor_kit_tests ${CMAKE_CURRENT_SOURCE_DIR}/kit/tests)
if(TARGET velnor_kit_tests)
  # The UI kit's test fixture (fresh modal driver per test).
  target_include_directories(velnor_kit_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/ui/tests)
endif()
