# Checks on the built DLL, from `objdump -p`: it is a DLL for the machine
# of FORMAT (pei-i386 or pei-x86-64), the export table holds the names of
# the .def file (DEF) alone, undecorated, and the only DLLs imported are
# Windows' own.
#   cmake -DOBJDUMP=... -DDLL=... -DDEF=src/entry/mpsinp.def -DFORMAT=pei-x86-64 -P dllcheck.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/defnames.cmake)
mpsinp_def_names(${DEF} want)
list(SORT want)
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed")
endif()
if(NOT out MATCHES "file format ${FORMAT}\n")
  string(REGEX MATCH "file format [^\n]*" got "${out}")
  message(FATAL_ERROR "${DLL}: ${got}, expected file format ${FORMAT}")
endif()

# Exports: the lines after "[Ordinal/Name Pointer] Table" look like
# "\t[   0] mpsinp" (objdump 2.40 and later may add "+base[ 1]").
string(FIND "${out}" "[Ordinal/Name Pointer] Table" at)
if(at EQUAL -1)
  message(FATAL_ERROR "no export name table in ${DLL}")
endif()
string(SUBSTRING "${out}" ${at} -1 tail)
string(REGEX MATCHALL "\n[ \t]+(\\+base)?\\[[ 0-9]+\\] [^\n]+" rows "${tail}")
set(names "")
foreach(r IN LISTS rows)
  string(REGEX REPLACE "^\n[ \t]+(\\+base)?\\[[ 0-9]+\\] " "" n "${r}")
  string(STRIP "${n}" n)
  list(APPEND names "${n}")
endforeach()
list(SORT names)
if(NOT names STREQUAL want)
  message(FATAL_ERROR "exported names: '${names}', expected '${want}' alone")
endif()

# Imports: every "DLL Name:" must be a Windows system DLL.
string(REGEX MATCHALL "DLL Name: [^\n]+" dlls "${out}")
set(bad "")
set(seen "")
foreach(d IN LISTS dlls)
  string(REGEX REPLACE "^DLL Name: " "" d "${d}")
  string(STRIP "${d}" d)
  string(TOLOWER "${d}" l)
  list(APPEND seen "${d}")
  if(NOT (l MATCHES "^(kernel32|msvcrt|ucrtbase|ntdll|user32|advapi32)\\.dll$"
          OR l MATCHES "^api-ms-win-.*\\.dll$"))
    list(APPEND bad "${d}")
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "${DLL} needs DLLs that Windows does not ship: ${bad}")
endif()
message(STATUS "exports: ${names}; imports: ${seen}")
