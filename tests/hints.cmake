# Checks that the cache hints of the name-table warming are in the built
# library. The compiler may drop a hint that it sees as having no effect,
# and nothing but the speed on large files would show it, so the check
# counts the prefetch instructions: one for each hint in the source (warm1
# one, warm2 two, warm3 two, sealed1 one, sealed2 two, the four
# duplicate-flag hints of the look-ahead, and three in seal); inlining may
# only add copies.
#   cmake -DLIB=libmpsinp.so [-DOBJDUMP=objdump] -P hints.cmake
set(sites 15)
if(NOT OBJDUMP)
  find_program(OBJDUMP objdump)
endif()
if(NOT OBJDUMP)
  message("SKIPPED: objdump (binutils) is not installed")
  return()
endif()
execute_process(COMMAND ${OBJDUMP} -d ${LIB} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${LIB}")
endif()
# x86 prefetcht0, AArch64 prfm
string(REGEX MATCHALL "\t(prefetch[a-z0-9]*|prfm) " found "${out}")
list(LENGTH found n)
if(n EQUAL 0 AND NOT out MATCHES "x86-64|i386|aarch64")
  message("SKIPPED: no prefetch instruction is known for this machine")
  return()
endif()
if(n LESS sites)
  message(FATAL_ERROR "${n} prefetch instructions in ${LIB}, at least ${sites} expected: a cache hint was dropped")
endif()
message("${n} prefetch instructions (${sites} hints)")
