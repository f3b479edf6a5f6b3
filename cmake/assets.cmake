# The game reads its assets from <build>/assets: pictures baked from the SVG sources, and the data
# and sound files as they stand in the tree.
set(KEG_ASSET_OUT ${CMAKE_BINARY_DIR}/assets)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

file(GLOB_RECURSE KEG_SVGS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/art/*.svg)
set(KEG_PNGS "")
foreach(svg ${KEG_SVGS})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets ${svg})
  string(REGEX REPLACE "\\.svg$" ".png" rel_png ${rel})
  set(png ${KEG_ASSET_OUT}/${rel_png})
  get_filename_component(png_dir ${png} DIRECTORY)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${png_dir}
    COMMAND ${RSVG_CONVERT} -o ${png} ${svg}
    DEPENDS ${svg} VERBATIM)
  list(APPEND KEG_PNGS ${png})
endforeach()

set(KEG_COPIED "")
file(GLOB_RECURSE KEG_PLAIN_ASSETS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/data/*.json ${CMAKE_SOURCE_DIR}/assets/audio/*.ogg)
foreach(src ${KEG_PLAIN_ASSETS})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets ${src})
  set(dst ${KEG_ASSET_OUT}/${rel})
  add_custom_command(OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst}
    DEPENDS ${src} VERBATIM)
  list(APPEND KEG_COPIED ${dst})
endforeach()

add_custom_target(keg_assets ALL DEPENDS ${KEG_PNGS} ${KEG_COPIED})
