# samejson.cmake - the Windows mpsread.exe, run through Wine, writes with
# --json the same bytes, and ends with the same exit code, as the Linux
# build's mpsread on the same files, each read as it is and compressed with
# gzip.
#
#   cmake -DEMULATOR=wine64 -DWINPROG=mpsread.exe -DHOSTPROG=mpsread
#         -DWORK=FOLDER -DSET=bundled -DSRC=SOURCE-TREE -P samejson.cmake
#   cmake ... -DSET=netlib -DNETLIB=FOLDER -P samejson.cmake
#
# SET=bundled: every .mps and .mps.gz file of the source tree's examples and
# test data. SET=netlib: every file that the folder's MANIFEST.tsv lists and
# every .mps file there; MPSINP_NETLIB_DIR in the environment names another
# folder. Each listed file that is missing is named; the test then reports
# itself as skipped, unless something failed.
#
# The files are copied into WORK and named relative to it, so that both
# programs are given the same short path (which the JSON repeats).
cmake_minimum_required(VERSION 3.20)

foreach(v EMULATOR WINPROG HOSTPROG WORK SET)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "samejson.cmake needs -D${v}=...")
  endif()
endforeach()
find_program(GZIP NAMES gzip NO_CACHE)
if(NOT GZIP)
  message("SKIPPED: gzip is not installed (Debian: apt-get install gzip)")
  return()
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# names: paths relative to WORK; missing: listed files that are not there.
set(names "")
set(missing "")
if(SET STREQUAL "bundled")
  foreach(dir examples tests/data tests/tools/data tests/win/data)
    file(GLOB found RELATIVE "${SRC}/${dir}" "${SRC}/${dir}/*.mps" "${SRC}/${dir}/*.mps.gz")
    list(SORT found)
    foreach(f IN LISTS found)
      file(COPY "${SRC}/${dir}/${f}" DESTINATION "${WORK}/${dir}" NO_SOURCE_PERMISSIONS)
      list(APPEND names "${dir}/${f}")
    endforeach()
  endforeach()
elseif(SET STREQUAL "netlib")
  if(DEFINED ENV{MPSINP_NETLIB_DIR} AND NOT "$ENV{MPSINP_NETLIB_DIR}" STREQUAL "")
    set(NETLIB "$ENV{MPSINP_NETLIB_DIR}")
  endif()
  if(NOT IS_DIRECTORY "${NETLIB}")
    message("SKIPPED: no Netlib folder at ${NETLIB} (set MPSINP_NETLIB_DIR in the environment "
      "when running the tests, or configure with -DMPSINP_NETLIB_DIR=FOLDER)")
    return()
  endif()
  set(listed "")
  if(EXISTS "${NETLIB}/MANIFEST.tsv")
    file(STRINGS "${NETLIB}/MANIFEST.tsv" rows)
    foreach(r IN LISTS rows)
      string(REGEX MATCH "^[^\t]+\\.mps(\\.gz)?\t" f "${r}")
      string(STRIP "${f}" f)
      if(f)
        list(APPEND listed "${f}")
      endif()
    endforeach()
  endif()
  file(GLOB found RELATIVE "${NETLIB}" "${NETLIB}/*.mps")
  list(APPEND listed ${found})
  list(REMOVE_DUPLICATES listed)
  list(SORT listed)
  foreach(f IN LISTS listed)
    if(EXISTS "${NETLIB}/${f}")
      file(COPY "${NETLIB}/${f}" DESTINATION "${WORK}/netlib" NO_SOURCE_PERMISSIONS)
      list(APPEND names "netlib/${f}")
    else()
      list(APPEND missing "${f}")
    endif()
  endforeach()
else()
  message(FATAL_ERROR "SET is bundled or netlib, not '${SET}'")
endif()
if(NOT names)
  message(FATAL_ERROR "no file to compare")
endif()

# Each plain file compressed beside it, unless the tree has its .gz.
set(all "")
foreach(n IN LISTS names)
  list(APPEND all "${n}")
  if(n MATCHES "\\.mps$" AND NOT "${n}.gz" IN_LIST names)
    execute_process(COMMAND "${GZIP}" -n -9 -c "${n}" WORKING_DIRECTORY "${WORK}"
      OUTPUT_FILE "${WORK}/${n}.gz" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "gzip failed on ${n}")
    endif()
    list(APPEND all "${n}.gz")
  endif()
endforeach()

set(same 0)
set(failed "")
foreach(n IN LISTS all)
  execute_process(COMMAND "${HOSTPROG}" --json "${n}" WORKING_DIRECTORY "${WORK}"
    OUTPUT_FILE "${WORK}/linux.json" ERROR_VARIABLE linuxerr RESULT_VARIABLE linuxrc)
  # To files, not pipes: the Wine server and services that the first run
  # starts would hold a pipe open, and every run would wait for them to end.
  execute_process(COMMAND "${EMULATOR}" "${WINPROG}" --json "${n}" WORKING_DIRECTORY "${WORK}"
    OUTPUT_FILE "${WORK}/windows.json" ERROR_FILE "${WORK}/windows.err" RESULT_VARIABLE winrc)
  file(READ "${WORK}/windows.err" winerr)
  file(SIZE "${WORK}/linux.json" size)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/linux.json" "${WORK}/windows.json"
    RESULT_VARIABLE differ)
  if(NOT differ AND winrc STREQUAL linuxrc AND size GREATER 0)
    math(EXPR same "${same} + 1")
    message("same: ${n} (${size} bytes, exit ${winrc})")
  else()
    list(APPEND failed "${n}")
    file(SIZE "${WORK}/windows.json" wsize)
    message("DIFFERENT: ${n}: Linux ${size} bytes, exit ${linuxrc}; Windows ${wsize} bytes, exit ${winrc}\n"
      "  Linux stderr: ${linuxerr}\n  Windows stderr: ${winerr}")
    find_program(CMP NAMES cmp NO_CACHE)
    if(CMP AND size GREATER 0 AND wsize GREATER 0)
      execute_process(COMMAND "${CMP}" "${WORK}/linux.json" "${WORK}/windows.json" OUTPUT_VARIABLE where)
      message("  ${where}")
    endif()
    file(RENAME "${WORK}/linux.json" "${WORK}/${n}.linux.json")
    file(RENAME "${WORK}/windows.json" "${WORK}/${n}.windows.json")
  endif()
endforeach()

list(LENGTH all total)
message("${same} of ${total} files give the same JSON")
if(missing)
  list(JOIN missing " " m)
  set(missing "not in ${NETLIB}, not compared: ${m}")
endif()
if(failed)
  list(JOIN failed " " f)
  message(FATAL_ERROR "the Windows JSON differs for: ${f} (the outputs are kept in ${WORK}) ${missing}")
endif()
if(missing)
  message("SKIPPED: ${missing}")
endif()
