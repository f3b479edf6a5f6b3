# Plays one script as a test: cmake -DPLAYTEST=... -DDIR=... -DARGS="arg ..." -P play_once.cmake
include(${CMAKE_CURRENT_LIST_DIR}/run_playtest.cmake)
separate_arguments(args UNIX_COMMAND "${ARGS}")
run_playtest(code out err ${DIR} ${args})
execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${out}")
execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${err}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "playtest failed (${code})")
endif()
