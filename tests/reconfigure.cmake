# reconfigure.cmake - a build folder configured while gfortran or python3
# was missing finds them when configured again: the NOTFOUND values that
# the first configure left in the cache are not kept, and the Python
# module's install folder follows the Python found.
#
#   cmake -DSOURCE=DIR -DWORK=DIR -DGENERATOR=G -DC=CC -DCXX=CXX -P reconfigure.cmake
cmake_minimum_required(VERSION 3.20)

find_program(gfortran NAMES gfortran NO_CACHE)
if(NOT gfortran OR NOT EXISTS /usr/bin/python3)
  message("SKIPPED: needs gfortran and /usr/bin/python3 to be found (Debian: apt-get install gfortran python3)")
  return()
endif()

# configure(ARGS...): configures SOURCE in WORK; sets cache to CMakeCache.txt.
function(configure)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -G ${GENERATOR}
    -DCMAKE_C_COMPILER=${C} -DCMAKE_CXX_COMPILER=${CXX} -DMPSINP_FUZZ=OFF ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "configure failed (${ARGN}):\n${out}${err}")
  endif()
  file(READ ${WORK}/CMakeCache.txt c)
  set(cache "${c}" PARENT_SCOPE)
endfunction()

# value(NAME VAR): the cache entry NAME.
function(value name var)
  string(REGEX MATCH "\n${name}:[A-Z]+=([^\n]*)" _ "${cache}")
  set(${var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
# First as a machine without them leaves the cache: no Fortran compiler, no
# Python; a python3 that can't be run gives the default install folder.
configure(-DCMAKE_Fortran_COMPILER=CMAKE_Fortran_COMPILER-NOTFOUND -DMPSINP_PYTHON=/nonexistent/python3)
value(MPSINP_PYTHON_INSTALL_DIR first)
configure(-DCMAKE_Fortran_COMPILER=CMAKE_Fortran_COMPILER-NOTFOUND -DMPSINP_PYTHON=MPSINP_PYTHON-NOTFOUND)
value(CMAKE_Fortran_COMPILER fc)
value(MPSINP_PYTHON py)
value(MPSINP_PYTHON_INSTALL_DIR pydir)
message("first install folder ${first}; then: Fortran ${fc}, Python ${py}, install folder ${pydir}")
if(NOT fc OR NOT EXISTS "${fc}")
  message(FATAL_ERROR "the Fortran compiler was not looked for again: ${fc}")
endif()
if(NOT py STREQUAL "/usr/bin/python3")
  message(FATAL_ERROR "python3 was not looked for again: ${py}")
endif()
execute_process(COMMAND /usr/bin/python3 ${SOURCE}/python/sitedir.py OUTPUT_VARIABLE want
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT pydir STREQUAL want)
  message(FATAL_ERROR "the install folder stayed ${pydir}, not ${want} for the Python found")
endif()
# A folder set by hand stays.
configure(-DMPSINP_PYTHON_INSTALL_DIR=lib/mine)
value(MPSINP_PYTHON_INSTALL_DIR mine)
if(NOT mine STREQUAL "lib/mine")
  message(FATAL_ERROR "the install folder set by hand became ${mine}")
endif()
file(REMOVE_RECURSE ${WORK})
