# Helpers that give every deliverable its Windows file name in the shared output folder.

# add_deliverable_library(<target> <file name> SOURCES ...)
# A shared library named exactly as on Windows (e.g. jivfykmui.dll), linked to the platform layer only.
function(add_deliverable_library target file_name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES})
  get_filename_component(stem ${file_name} NAME_WE)
  get_filename_component(ext ${file_name} LAST_EXT)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${stem} SUFFIX ${ext})
  target_link_libraries(${target} PRIVATE winplat)
  # Symbols of one module never bind to a same-named symbol of another.
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic)
  if(NOT WINPLAT_SANITIZE)
    # clang links the sanitizer runtime into programs only, so libraries see its symbols as undefined.
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# add_deliverable_program(<target> <file name> SOURCES ...)
function(add_deliverable_program target file_name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${file_name} SUFFIX "")
  target_link_libraries(${target} PRIVATE winplat)
endfunction()

option(WINPLAT_UNITY_TESTS "Compile test programs' sources eight to a compiler run" ON)

# add_unit_tests(<target> <folder>)
# One GoogleTest program from every *_test.cpp in <folder>. ctest runs each program whole: its tests share
# one process (each still makes its own machine root), which spares a process start per test case. Its sources
# are compiled eight at a time, which spares most of what compiling each alone repeats (headers, the test
# framework's templates); names local to one test file must therefore differ from those of its neighbours.
function(add_unit_tests target folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                                             UNITY_BUILD ${WINPLAT_UNITY_TESTS} UNITY_BUILD_BATCH_SIZE 8)
  target_link_libraries(${target} PRIVATE winplat winplat_testing GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE WINPLAT_OUTPUT_DIR="${WINPLAT_OUTPUT_DIR}"
                                               WINPLAT_TEST_BIN_DIR="${CMAKE_BINARY_DIR}/tests")
  # Only failures are printed, so a failing program's output is what went wrong.
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
  set_tests_properties(${target} PROPERTIES TIMEOUT 1800)
endfunction()

# add_test_peers(<folder>)
# Every <name>.cpp in <folder> becomes a helper program <name> that tests start as a second process.
function(add_test_peers folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE winplat winplat_testing)
  endforeach()
endfunction()
