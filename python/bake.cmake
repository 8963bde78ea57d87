# bake.cmake - a copy of the module with the library's place written in: IN
# with the line "_INSTALLED_LIBDIR = None" given LIBDIR (the library's
# folder relative to the module's own, for the module that CMake installs),
# or the line "_PACKAGE_LIBRARY = None" given PACKAGE_LIBRARY (the file name
# of the library beside the module, for the pip package), written to OUT.
file(READ "${IN}" src)
set(out "${src}")
foreach(pair "_INSTALLED_LIBDIR;LIBDIR" "_PACKAGE_LIBRARY;PACKAGE_LIBRARY")
  list(GET pair 0 name)
  list(GET pair 1 var)
  if(DEFINED ${var})
    set(before "${out}")
    string(REPLACE "\n${name} = None\n" "\n${name} = \"${${var}}\"\n" out "${out}")
    if(out STREQUAL before)
      message(FATAL_ERROR "${IN}: no line \"${name} = None\" to set")
    endif()
  endif()
endforeach()
if(out STREQUAL src)
  message(FATAL_ERROR "bake.cmake: give LIBDIR or PACKAGE_LIBRARY")
endif()
file(WRITE "${OUT}" "${out}")
