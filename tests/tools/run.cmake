# run.cmake - runs PROG with ARGS ("|" between arguments) and checks its
# exit code (EXIT) and that its output, standard error included, matches
# MATCH when given.
if(ARGS)
  string(REPLACE "|" ";" args "${ARGS}")
endif()
execute_process(COMMAND ${PROG} ${args}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc STREQUAL EXIT)
  message(FATAL_ERROR "exit code ${rc}, expected ${EXIT}")
endif()
if(DEFINED MATCH AND NOT "${out}${err}" MATCHES "${MATCH}")
  message(FATAL_ERROR "output does not match: ${MATCH}")
endif()
