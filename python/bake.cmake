# bake.cmake - the module as installed: IN with the line
# "_INSTALLED_LIBDIR = None" given the library's folder LIBDIR, relative to
# the module's own, written to OUT.
file(READ "${IN}" src)
string(REPLACE "\n_INSTALLED_LIBDIR = None\n" "\n_INSTALLED_LIBDIR = \"${LIBDIR}\"\n" out "${src}")
if(out STREQUAL src)
  message(FATAL_ERROR "${IN}: no line \"_INSTALLED_LIBDIR = None\" to set")
endif()
file(WRITE "${OUT}" "${out}")
