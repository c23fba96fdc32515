# Pictures drawn as text, turned into the bitmap and icon files that resource scripts name.

# add_pictures(<target> <folder> <source>...)
# Draws every <name>.txt source into <folder>: one that lies in a folder named "bitmaps" as the bitmap
# <name>.bmp, any other as the icon <name>.ico. <target> builds them all; a changed source is drawn again.
function(add_pictures target folder)
  set(pictures)
  foreach(source ${ARGN})
    get_filename_component(name ${source} NAME_WE)
    get_filename_component(kind_folder ${source} DIRECTORY)
    get_filename_component(kind_folder ${kind_folder} NAME)
    if(kind_folder STREQUAL "bitmaps")
      set(picture ${folder}/${name}.bmp)
    else()
      set(picture ${folder}/${name}.ico)
    endif()
    add_custom_command(
      OUTPUT ${picture}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND picture ${source} ${picture}
      DEPENDS picture ${source}
      COMMENT "Drawing ${name}"
      VERBATIM)
    list(APPEND pictures ${picture})
  endforeach()
  add_custom_target(${target} DEPENDS ${pictures})
endfunction()
