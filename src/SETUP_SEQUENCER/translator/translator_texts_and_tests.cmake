# The translator's part of the build: its text resources made from the readable sources in texts/, the safe
# formatter it shares with the driver's user interface, and its tests.

# The formatter of translated texts that the driver's modules compile in as well.
target_sources(velnor_objects PRIVATE ${CMAKE_SOURCE_DIR}/src/safe_format/translated_format.cpp)
target_include_directories(velnor_objects PRIVATE ${CMAKE_SOURCE_DIR}/src/safe_format)

# tradtable checks the sources and writes the resources with the CR LF line ends the translator reads; a
# translation whose "%s" and "%d" differ from the English text's fails the build.
add_library(trad_source STATIC ${CMAKE_CURRENT_SOURCE_DIR}/translator/tools/trad_source.cpp)
target_include_directories(trad_source PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/translator/tools)
target_link_libraries(trad_source PUBLIC text_catalogue winplat)
add_executable(tradtable ${CMAKE_CURRENT_SOURCE_DIR}/translator/tools/tradtable.cpp)
target_link_libraries(tradtable PRIVATE trad_source)
set_target_properties(tradtable PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

# English is the only table so far (221, and 222 for English (United States)); a translation
# texts/<language>.txt would go through the same command with English as its reference.
set(translator_texts ${CMAKE_CURRENT_SOURCE_DIR}/translator/texts)
set(translator_resource_dir ${CMAKE_CURRENT_BINARY_DIR}/translator)
add_custom_command(
  OUTPUT ${translator_resource_dir}/trad_english.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${translator_resource_dir}
  COMMAND tradtable table ${translator_texts}/english.txt ${translator_texts}/english.txt
          ${translator_resource_dir}/trad_english.txt
  DEPENDS tradtable ${translator_texts}/english.txt
  COMMENT "Building the English text table of the setup"
  VERBATIM)
add_custom_command(
  OUTPUT ${translator_resource_dir}/agreement_english.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${translator_resource_dir}
  COMMAND tradtable text ${translator_texts}/agreement_english.txt ${translator_resource_dir}/agreement_english.txt
  DEPENDS tradtable ${translator_texts}/agreement_english.txt
  COMMENT "Building the English agreement of the setup"
  VERBATIM)
add_custom_target(velnor_text_resources
                  DEPENDS ${translator_resource_dir}/trad_english.txt ${translator_resource_dir}/agreement_english.txt)
# The module's resources are declared after the parts; they need the texts made first.
cmake_language(DEFER CALL add_dependencies velnor_objects_resources velnor_text_resources)

velnor_part_tests(velnor_translator_tests ${CMAKE_CURRENT_SOURCE_DIR}/translator/tests)
if(TARGET velnor_translator_tests)
  target_link_libraries(velnor_translator_tests PRIVATE trad_source)
  target_compile_definitions(velnor_translator_tests PRIVATE
      ENGLISH_KEYS_FILE="${CMAKE_CURRENT_SOURCE_DIR}/translator/tests/english_keys.txt"
      TRADTABLE_TOOL="$<TARGET_FILE:tradtable>")
  add_subdirectory(${CMAKE_CURRENT_SOURCE_DIR}/translator/tests/fixtures ${CMAKE_CURRENT_BINARY_DIR}/translator_fixtures)
  add_dependencies(velnor_translator_tests tradtable winplat_hhctrl translator_fixture translator_bare)
endif()
