# Fonts, in fallback order, staged into <build>/assets/fonts with the baked atlas of every
# character the game ships. Typed text the bake could not foresee is rendered from the same fonts.
# The first two draw only about 2,500 of the 11,172 Hangul syllables; NanumGothic Bold comes last so
# that any name a player types still shows, while DejaVu Sans keeps its symbols (•, ⚠) ahead of it.
set(KEG_FONTS
  /usr/share/fonts/truetype/woowa-bm/BMJUA_ttf.ttf
  /usr/share/fonts/truetype/nanum/NanumSquareRoundB.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/nanum/NanumGothicBold.ttf)
set(KEG_FONT_OUT ${KEG_ASSET_OUT}/fonts)

add_executable(fontbake tools/fontbake/main.cpp)
target_link_libraries(fontbake PRIVATE engine CLI11::CLI11)
target_include_directories(fontbake PRIVATE tools)

set(KEG_STAGED_FONTS "")
set(KEG_FONT_ARGS "")
foreach(font ${KEG_FONTS})
  get_filename_component(font_name ${font} NAME)
  set(dst ${KEG_FONT_OUT}/${font_name})
  add_custom_command(OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KEG_FONT_OUT}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${font} ${dst}
    DEPENDS ${font} VERBATIM)
  list(APPEND KEG_STAGED_FONTS ${dst})
  list(APPEND KEG_FONT_ARGS --font ${dst})
endforeach()

file(GLOB_RECURSE KEG_TEXT_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/assets/data/*.json)
set(KEG_BAKED_GLYPHS ${KEG_FONT_OUT}/glyphs.bin)
add_custom_command(OUTPUT ${KEG_BAKED_GLYPHS}
  COMMAND fontbake --out ${KEG_BAKED_GLYPHS} ${KEG_FONT_ARGS}
    --scan ${CMAKE_SOURCE_DIR}/src --scan ${CMAKE_SOURCE_DIR}/assets/data
  DEPENDS fontbake ${KEG_STAGED_FONTS} ${KEG_TEXT_SOURCES} VERBATIM)
add_custom_target(keg_fonts DEPENDS ${KEG_BAKED_GLYPHS})
add_dependencies(keg_assets keg_fonts)
