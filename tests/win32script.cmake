# win32script.cmake - the verdict of .ci/win32.sh, on steps planted in place
# of its builds (MPSINP_WIN32_PLANT): a failure after a part left out for a
# missing package is a failure (exit 1, no skip line); a skip (exit 77) only
# when nothing failed, naming every missing package; without --no-install a
# part left out is a failure.
#
#   cmake -DSCRIPT=.ci/win32.sh -DBASH=bash -DPLANT=steps -DARGS=args -DEXIT=n
#         -DMATCH=regex [-DNOMATCH=regex] -P win32script.cmake
if(ARGS)
  string(REPLACE "|" ";" args "${ARGS}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env "MPSINP_WIN32_PLANT=${PLANT}" ${BASH} ${SCRIPT} ${args}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
# Shown with the skip line's words changed, so that this test's own output
# never reads as a skip.
string(REPLACE "SKIPPED:" "(skip line)" shown "${out}${err}")
message("${shown}")
if(NOT rc STREQUAL EXIT)
  message(FATAL_ERROR "exit code ${rc}, expected ${EXIT}")
endif()
if(NOT "${out}${err}" MATCHES "${MATCH}")
  message(FATAL_ERROR "output does not match: ${MATCH}")
endif()
if(DEFINED NOMATCH AND "${out}${err}" MATCHES "${NOMATCH}")
  message(FATAL_ERROR "output matches: ${NOMATCH}")
endif()
