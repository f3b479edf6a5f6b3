# run_playtest(CODE OUTPUT ERRORS DIR ARG...) plays ${PLAYTEST} with ARG... in DIR, through the one
# rerun rule for the leak checker's own crash at exit (tests/support/rerun_on_tracer_crash.sh).
function(run_playtest code_var out_var err_var dir)
  execute_process(COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tests/support/rerun_on_tracer_crash.sh
    ${PLAYTEST} ${ARGN} WORKING_DIRECTORY ${dir}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
  set(${code_var} "${code}" PARENT_SCOPE)
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${err_var} "${err}" PARENT_SCOPE)
endfunction()
