# inputs.cmake - runs mpsread (PROG) on inputs made at test time, in the
# folder WORK, and checks its output against that of a plain file (FILE):
#   MODE=fifo       a FIFO with a writer, all three capacities given: one
#                   pass, the same output as FILE with those capacities
#   MODE=nowriter   a FIFO without a writer and no capacities: the sizing
#                   pass finds it empty and mpsread fails at once
#   MODE=stdin      "-" with the capacities, from a redirect and a pipe
#   MODE=once       no capacities: "-", /dev/stdin and a FIFO fed by a pipe,
#                   a process substitution, and a gzip stream on a pipe:
#                   copied once, then sized and read as FILE is; the copy
#                   is gone afterwards
#   MODE=gzip       FILE compressed with gzip: the same output as FILE
#   MODE=longpath   FILE under a path of 4,000 bytes with UTF-8 names: the
#                   same output, with and without capacities; a missing
#                   file there named in the message by its end
#   MODE=free       free-format files: read as such by default and with
#                   --format free; read by --format fixed, the warning, in the summary and with
#                   --json, and none with the capacities given
# Each output is compared without its first line (the file's name).
cmake_minimum_required(VERSION 3.20)

set(caps --max-rows 100 --max-cols 100 --max-nz 1000)

# Runs a shell command line; sets out (standard output), err and rc.
function(sh line)
  execute_process(COMMAND sh -c "${line}" RESULT_VARIABLE r OUTPUT_VARIABLE o ERROR_VARIABLE e)
  message("> ${line}\n${o}${e}(exit ${r})")
  set(out "${o}" PARENT_SCOPE)
  set(err "${e}" PARENT_SCOPE)
  set(rc "${r}" PARENT_SCOPE)
endfunction()

# The output without its "file" line.
function(body text var)
  string(REGEX REPLACE "^file [^\n]*\n" "" b "${text}")
  set(${var} "${b}" PARENT_SCOPE)
endfunction()

# expect(WHAT CONDITION...): fails with WHAT unless the condition holds.
function(expect what)
  if(NOT (${ARGN}))
    message(FATAL_ERROR "${what}")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
string(REPLACE ";" " " capline "${caps}")
set(P "'${PROG}'")

if(MODE STREQUAL "fifo" OR MODE STREQUAL "stdin")
  sh("${P} ${capline} '${FILE}'")
  body("${out}" want)
  set(plainrc ${rc})
  expect("the plain file was not read" plainrc EQUAL 0)
  if(MODE STREQUAL "fifo")
    # The writer opens the FIFO when a reader has; the shell's own reading
    # end (3) is open once the writer's is, so mpsread finds a writer.
    sh("mkfifo '${WORK}/fifo' && { cat '${FILE}' > '${WORK}/fifo' & exec 3< '${WORK}/fifo'; ${P} ${capline} '${WORK}/fifo'; r=$?; exec 3<&-; wait; exit $r; }")
    body("${out}" got)
    expect("the FIFO was not read (exit ${rc})" rc EQUAL 0)
    expect("the FIFO read otherwise than the file" got STREQUAL want)
  else()
    sh("${P} ${capline} - < '${FILE}'")
    body("${out}" got)
    expect("standard input (redirect) was not read (exit ${rc})" rc EQUAL 0)
    expect("standard input (redirect) read otherwise than the file" got STREQUAL want)
    expect("the file line does not name standard input" out MATCHES "^file +-\n")
    sh("cat '${FILE}' | ${P} ${capline} -")
    body("${out}" got)
    expect("standard input (pipe) was not read (exit ${rc})" rc EQUAL 0)
    expect("standard input (pipe) read otherwise than the file" got STREQUAL want)
  endif()
elseif(MODE STREQUAL "once")
  sh("${P} '${FILE}'")
  body("${out}" want)
  expect("the plain file was not read" rc EQUAL 0)
  # The copies go to a folder of their own, to be found empty afterwards.
  file(MAKE_DIRECTORY "${WORK}/tmp")
  set(T "TMPDIR='${WORK}/tmp'")
  # (Each line is run alone: a CMake list would cut it at its ";".)
  function(once line)
    sh("${line}")
    body("${out}" got)
    expect("not read without capacities (exit ${rc}): ${line}" rc EQUAL 0)
    expect("read otherwise than the file: ${line}" got STREQUAL want)
  endfunction()
  once("cat '${FILE}' | ${T} ${P} -")
  once("cat '${FILE}' | ${T} ${P} /dev/stdin")
  once("mkfifo '${WORK}/fifo' && { cat '${FILE}' > '${WORK}/fifo' & exec 3< '${WORK}/fifo'; ${T} ${P} '${WORK}/fifo'; r=$?; exec 3<&-; wait; exit $r; }")
  find_program(bash NAMES bash NO_CACHE)
  if(bash)
    once("'${bash}' -c \"${T} ${P} <(cat '${FILE}')\"")
  endif()
  find_program(gzip NAMES gzip NO_CACHE)
  if(gzip AND ZLIB)
    once("'${gzip}' -c '${FILE}' | ${T} ${P} -")
  endif()
  file(GLOB left "${WORK}/tmp/*")
  list(LENGTH left nleft)
  expect("copies left behind: ${left}" nleft EQUAL 0)
elseif(MODE STREQUAL "nowriter")
  sh("mkfifo '${WORK}/fifo' && ${P} '${WORK}/fifo'")
  expect("a FIFO without a writer: exit ${rc}, expected 1" rc EQUAL 1)
  expect("not the sizing routine's refusal" out MATCHES "status +-1\nmessage +FATAL : NAME  RECORD NOT FOUND\n")
elseif(MODE STREQUAL "gzip")
  find_program(gzip NAMES gzip NO_CACHE)
  if(NOT gzip)
    message("SKIPPED: gzip is not installed (Debian: apt-get install gzip)")
    return()
  endif()
  sh("'${gzip}' -c '${FILE}' > '${WORK}/f.mps.gz'")
  expect("gzip failed" rc EQUAL 0)
  sh("${P} '${FILE}'")
  body("${out}" want)
  sh("${P} '${WORK}/f.mps.gz'")
  body("${out}" got)
  expect("the .gz was not read (exit ${rc})" rc EQUAL 0)
  expect("the .gz read otherwise than the file" got STREQUAL want)
elseif(MODE STREQUAL "free")
  # The warning's text; "." for its ";", which would cut a CMake list.
  set(warn "this file looks like free-format MPS. it was read as fixed columns \\(format free or auto reads it\\)")
  # A NAME record ending in FREE; names running into the blank columns.
  file(WRITE "${WORK}/name_free.mps" "NAME BLANK FREE\nROWS\n N obj\n L c1\n L c2\nCOLUMNS\n x1 obj 1 c1 1\n"
    " x1 c2 2\n x2 obj 1 c1 3\nRHS\n rhs c1 4 c2 5\nBOUNDS\n UP bnd x1 4\nENDATA\n")
  set(long "NAME          LONGNAMES\nROWS\n N  objective\n L  constraint_1\n L  constraint_2\nCOLUMNS\n")
  foreach(j RANGE 1 12)
    math(EXPR r "1 + ${j} % 2")
    string(APPEND long "    variable_${j}  objective  1.5  constraint_${r}  2.5\n")
  endforeach()
  file(WRITE "${WORK}/long_names.mps" "${long}RHS\n    rhs  constraint_1  4.0\nENDATA\n")
  foreach(f name_free long_names)
    set(path "${WORK}/${f}.mps")
    # Read by the fixed layout, on purpose: the warning.
    sh("${P} --format fixed '${path}'")
    expect("${f}: no free-format warning in the summary" out MATCHES "\nstatus +[-0-9]+\n(message [^\n]*\n)?warning +${warn}\n")
    expect("${f}: not read as fixed" out MATCHES "^file +[^\n]*\nformat +fixed\n")
    sh("${P} --format fixed --json '${path}'")
    expect("${f}: --json says no free format" out MATCHES "\"freeform\": true")
    expect("${f}: --json gives no warning on standard error" err MATCHES "mpsread: warning: ${warn}\n")
    sh("${P} --format fixed ${capline} '${path}'")
    string(FIND "${out}${err}" "free-format" at)
    expect("${f}: a warning without a sizing pass" at EQUAL -1)
    # Read automatically (the default) or as free format: read as free,
    # without the warning.
    foreach(opt "" "--format free" "--format auto")
      sh("${P} ${opt} '${path}'")
      expect("${f} ${opt}: not read" rc EQUAL 0)
      expect("${f} ${opt}: not read as free format" out MATCHES "^file +[^\n]*\nformat +free\n")
      string(FIND "${out}${err}" "free-format" at)
      expect("${f} ${opt}: the warning on a file read as free format" at EQUAL -1)
      sh("${P} ${opt} --json '${path}'")
      expect("${f} ${opt}: --json says not free" out MATCHES "\"format\": \"free\"")
    endforeach()
  endforeach()
elseif(MODE STREQUAL "longpath")
  # FILE under a path of 4,000 bytes, nested folders with UTF-8 names.
  set(leaf "/problème-ü.mps")
  set(dir "${WORK}")
  set(k 0)
  string(LENGTH "${dir}${leaf}" n)
  while(n LESS 3800)
    string(REPEAT "x" 150 xs)
    string(APPEND dir "/répertoire-${k}-ÄÖÜ-ñ-€-${xs}")
    math(EXPR k "${k} + 1")
    string(LENGTH "${dir}${leaf}" n)
  endwhile()
  math(EXPR fill "4000 - ${n} - 1")
  string(REPEAT "y" ${fill} ys)
  string(APPEND dir "/${ys}")
  set(path "${dir}${leaf}")
  string(LENGTH "${path}" n)
  expect("the long path takes ${n} bytes" n EQUAL 4000)
  file(MAKE_DIRECTORY "${dir}")
  configure_file("${FILE}" "${path}" COPYONLY)
  foreach(opts "" "${capline}")
    sh("${P} ${opts} '${FILE}'")
    body("${out}" want)
    sh("${P} ${opts} '${path}'")
    expect("the long path was not read (exit ${rc}) with '${opts}'" rc EQUAL 0)
    # (FIND, not MATCHES: CMake's regular expressions take no UTF-8.)
    string(FIND "${out}" "file       ${path}\n" at)
    expect("the summary's file is not the whole path" at EQUAL 0)
    body("${out}" got)
    expect("the long path read otherwise than the file" got STREQUAL want)
  endforeach()
  sh("${P} --json '${path}'")
  expect("--json on the long path: exit ${rc}" rc EQUAL 0)
  expect("--json on the long path" out MATCHES "\"status\": 0")
  # A file that is not there: the message ends in its name, standard error
  # gives the whole path, and the exit code is that of a file not found.
  sh("${P} '${dir}/absent-é.mps'")
  expect("a missing file at a long path: exit ${rc}, expected 2" rc EQUAL 2)
  string(FIND "${out}" "\nmessage    File not found:..." at)
  string(FIND "${out}" "/absent-é.mps\n" end REVERSE)
  expect("the message does not end in the file's name" at GREATER 0 AND end GREATER at)
  # FILE: reason, the library's reason for the failure (mpsread on the
  # library's model).
  string(FIND "${err}" "${dir}/absent-é.mps: the file can't be opened" at)
  expect("standard error does not give the whole path" at EQUAL 0)
  file(REMOVE_RECURSE "${WORK}")
else()
  message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
