# Resources compiled into a module at build time by winplat-rc (platform/base/rc).

# add_module_resources(<target> <script.rc> [INCLUDE_DIRS <folder>...])
# Compiles the resource script into a generated source of the target. The script's #include files and
# the files its resources name are found next to the naming file, then in INCLUDE_DIRS; the module is
# rebuilt when any of them changes. A program exports the resource symbol so that the platform finds it.
function(add_module_resources target script)
  cmake_parse_arguments(ARG "" "" "INCLUDE_DIRS" ${ARGN})
  get_property(done TARGET ${target} PROPERTY WINPLAT_RESOURCES SET)
  if(done)
    message(FATAL_ERROR "add_module_resources: ${target} has resources already")
  endif()
  set_property(TARGET ${target} PROPERTY WINPLAT_RESOURCES ${script})

  get_filename_component(script_path ${script} ABSOLUTE)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  set(include_options "")
  foreach(folder ${ARG_INCLUDE_DIRS})
    get_filename_component(folder_path ${folder} ABSOLUTE)
    list(APPEND include_options -I ${folder_path})
  endforeach()
  add_custom_command(
    OUTPUT ${output}
    COMMAND winplat-rc ${include_options} -o ${output} --depfile ${output}.d ${script_path}
    DEPENDS winplat-rc ${script_path}
    DEPFILE ${output}.d
    COMMENT "Compiling resources ${script}"
    VERBATIM)
  # The custom target builds the source even when <target> lives in another folder's CMakeLists.
  add_custom_target(${target}_resources DEPENDS ${output})
  add_dependencies(${target} ${target}_resources)
  target_sources(${target} PRIVATE ${output})

  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE -Wl,--export-dynamic-symbol=winplat_resources)
  endif()
endfunction()
