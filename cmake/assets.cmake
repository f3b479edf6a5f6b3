# The game reads its assets from <build>/assets: pictures baked from the SVG sources, and the data
# and sound files as they stand in the tree. Tests read their own small set from <build>/test_data.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

# Bakes every SVG under `src` into a PNG under `out` and copies the files matching `plain` (globs
# relative to `src`); the outputs are listed in `outputs`.
function(keg_stage_assets src out outputs)
  set(staged "")
  file(GLOB_RECURSE svgs CONFIGURE_DEPENDS ${src}/*.svg)
  foreach(svg ${svgs})
    file(RELATIVE_PATH rel ${src} ${svg})
    string(REGEX REPLACE "\\.svg$" ".png" rel_png ${rel})
    set(png ${out}/${rel_png})
    get_filename_component(png_dir ${png} DIRECTORY)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${png_dir}
      COMMAND ${RSVG_CONVERT} -o ${png} ${svg}
      DEPENDS ${svg} VERBATIM)
    list(APPEND staged ${png})
  endforeach()

  set(globs "")
  foreach(pattern ${ARGN})
    list(APPEND globs ${src}/${pattern})
  endforeach()
  if(globs)
    file(GLOB_RECURSE plain CONFIGURE_DEPENDS ${globs})
  endif()
  foreach(file ${plain})
    file(RELATIVE_PATH rel ${src} ${file})
    set(dst ${out}/${rel})
    add_custom_command(OUTPUT ${dst}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${dst}
      DEPENDS ${file} VERBATIM)
    list(APPEND staged ${dst})
  endforeach()
  set(${outputs} ${staged} PARENT_SCOPE)
endfunction()

set(KEG_ASSET_OUT ${CMAKE_BINARY_DIR}/assets)
# art/**/*.json holds the pivots that sit beside the pictures.
keg_stage_assets(${CMAKE_SOURCE_DIR}/assets ${KEG_ASSET_OUT} KEG_ASSET_FILES
  data/*.json audio/*.ogg art/*.json pages/*.html)
add_custom_target(keg_assets ALL DEPENDS ${KEG_ASSET_FILES})

set(KEG_TEST_DATA_OUT ${CMAKE_BINARY_DIR}/test_data)
keg_stage_assets(${CMAKE_SOURCE_DIR}/tests/data ${KEG_TEST_DATA_OUT} KEG_TEST_DATA_FILES *.json *.ogg)
add_custom_target(keg_test_data ALL DEPENDS ${KEG_TEST_DATA_FILES})
