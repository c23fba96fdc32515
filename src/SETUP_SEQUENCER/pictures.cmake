# velnor_part_pictures(<part>): every <part>/bitmaps/<name>.txt (a picture drawn as text) becomes the bitmap
# file <name>.bmp, and every <part>/icons/<name>.txt the icon file <name>.ico, that the part's resource script
# names as "<part>/<name>.bmp" or "<part>/<name>.ico".
include_guard(GLOBAL)

function(velnor_part_pictures part)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${part}/bitmaps/*.txt
       ${CMAKE_CURRENT_SOURCE_DIR}/${part}/icons/*.txt)
  add_pictures(velnor_${part}_pictures ${CMAKE_CURRENT_BINARY_DIR}/${part} ${sources})
  # The resource target is made after the parts' additions; a deferred call reads its arguments late, so the
  # target's name is written into it now.
  cmake_language(EVAL CODE
                 "cmake_language(DEFER CALL add_dependencies velnor_objects_resources velnor_${part}_pictures)")
endfunction()
