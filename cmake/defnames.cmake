# defnames.cmake - the names that a module-definition file (.def) exports,
# as Windows callers find them with GetProcAddress: the lines after EXPORTS,
# without comments (from ";") and without a __stdcall decoration ("@80").
# Both DLLs export the names of src/entry/mpsinp.def, and their checks
# expect them, so that a name is added in that one file.
#
#   include(defnames.cmake)
#   mpsinp_def_names(path/to/file.def names)   # names: "mpsinp;mpssize"
function(mpsinp_def_names def out)
  file(READ "${def}" text)
  # Comments go first: a ";" would cut a CMake list.
  string(REGEX REPLACE ";[^\n]*" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(names "")
  set(exports OFF)
  foreach(l IN LISTS lines)
    string(STRIP "${l}" l)
    if(l STREQUAL "")
      continue()
    elseif(l MATCHES "^EXPORTS$")
      set(exports ON)
    elseif(exports)
      string(REGEX REPLACE "[ \t].*$" "" l "${l}")
      string(REGEX REPLACE "@[0-9]+$" "" l "${l}")
      list(APPEND names "${l}")
    endif()
  endforeach()
  if(NOT names)
    message(FATAL_ERROR "${def} exports no name")
  endif()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()
