# run_playtest(CODE OUTPUT ERRORS DIR ARG...) plays ${PLAYTEST} with ARG... in DIR. It plays a
# second time only when the leak checker's own thread crashed while stopping the process at exit
# ("Tracer caught signal"): that crash is in the sanitizer's runtime, seen now and then on a loaded
# machine, and says nothing of the game. Every other failure, a leak report among them, stands.
function(run_playtest code_var out_var err_var dir)
  foreach(attempt 1 2)
    execute_process(COMMAND ${PLAYTEST} ${ARGN} WORKING_DIRECTORY ${dir}
      OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
    if(code EQUAL 0 OR NOT err MATCHES "Tracer caught signal")
      break()
    endif()
    message("the leak checker crashed at exit; playing once more")
  endforeach()
  set(${code_var} "${code}" PARENT_SCOPE)
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${err_var} "${err}" PARENT_SCOPE)
endfunction()
