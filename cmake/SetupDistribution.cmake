# The setup distribution: what the package ships for its own installer, assembled beside the deliverables in
# ${SETUP_DISTRIBUTION_DIR}. Tests and the main-job script copy the folder into a machine root ("C:\Setup").
include_guard(GLOBAL)

set(SETUP_DISTRIBUTION_DIR ${CMAKE_BINARY_DIR}/setup)
set(SETUP_PACKAGE_MODELS "Jiv TW 2100" "Jiv CW 3600")

# add_setup_packages(<target> FOLDER <folder> [VERSION <a.b.c.d>])
# The two single-platform driver packages of the real driver files, <folder>/x86 and <folder>/x64: the same
# files in both, the environments differ by name only. VERSION stamps both (default: the built version).
function(add_setup_packages target)
  cmake_parse_arguments(ARG "" "FOLDER;VERSION" "" ${ARGN})
  set(version_option)
  if(ARG_VERSION)
    set(version_option VERSION ${ARG_VERSION})
  endif()
  foreach(layout x86 x64)
    add_driver_package(${target}_${layout} OUTPUT ${ARG_FOLDER}/${layout} LAYOUT ${layout}
                       MODELS ${SETUP_PACKAGE_MODELS} ${version_option})
  endforeach()
  add_custom_target(${target} DEPENDS ${target}_x86 ${target}_x64)
endfunction()

# The setup's modules under their Windows file names, and the platform layer they run on (a copy of the folder
# anywhere, the setup's own copy in the program files included, finds it beside the programs) with the
# platform's programs the setup starts: a machine root first prepared by the setup links its RUNDLL32.EXE and its
# shell to the ones beside the platform layer (the test page prints with winplat-print beside them; the
# process-stop tool restarts the shell).
set(setup_modules "Dorvan Dorvan.exe" "Velnor Velnor.dll" "Pellam Pellam.dll" "Logger Logger.dll" "Tervo Tervo.dll"
                  "process_stop_tool_64 Pellamkl64.exe" "process_stop_tool_86 Pellamkl86.exe" "jivbccom jivbccom.dll"
                  "winplat libwinplat.so" "winplat_rundll32 winplat-rundll32" "winplat_print winplat-print"
                  "winplat_idle winplat-idle")
set(setup_targets)
set(setup_files)
set(setup_copies)
foreach(entry ${setup_modules})
  separate_arguments(fields UNIX_COMMAND ${entry})
  list(GET fields 0 module)
  list(GET fields 1 file_name)
  if(NOT TARGET ${module})
    message(FATAL_ERROR "the setup distribution needs the target ${module}")
  endif()
  list(APPEND setup_targets ${module})
  list(APPEND setup_files ${SETUP_DISTRIBUTION_DIR}/${file_name})
  list(APPEND setup_copies COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${module}>
                                   ${SETUP_DISTRIBUTION_DIR}/${file_name})
endforeach()
add_custom_command(
  OUTPUT ${setup_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SETUP_DISTRIBUTION_DIR}
  ${setup_copies}
  DEPENDS ${setup_targets}
  COMMENT "Assembling the setup distribution ${SETUP_DISTRIBUTION_DIR}"
  VERBATIM)
add_setup_packages(setup_distribution_packages FOLDER ${SETUP_DISTRIBUTION_DIR})
add_custom_target(setup_distribution ALL DEPENDS ${setup_files} setup_distribution_packages)
