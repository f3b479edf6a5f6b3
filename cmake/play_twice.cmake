# Plays SCRIPT twice with one seed and requires the same output; then plays it with its
# screenshots left out and requires the same output again, less the screenshot lines. So neither
# the clock, nor hash order, nor drawing can change how a game plays.
#   cmake -DPLAYTEST=... -DSCRIPT=... [-DSCENE=name] -DOUT=dir -P play_twice.cmake
include(${CMAKE_CURRENT_LIST_DIR}/run_playtest.cmake)
file(MAKE_DIRECTORY ${OUT})
set(scene_args)
if(SCENE)
  set(scene_args --scene ${SCENE})
endif()
function(play script result)
  run_playtest(code output errors ${OUT} --seed 7 ${scene_args} ${script})
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "playtest ${script} failed (${code}):\n${output}\n${errors}")
  endif()
  set(${result} "${output}" PARENT_SCOPE)
endfunction()

play(${SCRIPT} first)
play(${SCRIPT} second)
if(NOT first STREQUAL second)
  file(WRITE ${OUT}/first.txt "${first}")
  file(WRITE ${OUT}/second.txt "${second}")
  message(FATAL_ERROR "two runs with one seed differ: compare ${OUT}/first.txt and ${OUT}/second.txt")
endif()

# The script is read whole, not as a list of lines: a list would split at every semicolon. Each
# screenshot line is emptied rather than dropped, so that the lines keep their numbers.
file(READ ${SCRIPT} script)
string(REGEX REPLACE "\n[ \t]*screenshot[^\n]*" "\n" undrawn "\n${script}")
string(SUBSTRING "${undrawn}" 1 -1 undrawn)
file(WRITE ${OUT}/undrawn.play "${undrawn}")
play(${OUT}/undrawn.play third)
string(REGEX REPLACE "screenshot [^\n]*\n" "" drawn "${first}")
if(NOT drawn STREQUAL third)
  file(WRITE ${OUT}/drawn.txt "${drawn}")
  file(WRITE ${OUT}/undrawn.txt "${third}")
  message(FATAL_ERROR "a run without pictures plays otherwise: compare ${OUT}/drawn.txt and ${OUT}/undrawn.txt")
endif()
