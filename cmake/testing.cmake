# testing.cmake - what the test directories share: GoogleTest when it is
# there, a placeholder test for what is missing, the Netlib folder, and the
# list of skipped tests that ctest prints after a run.

# GoogleTest is optional: without it the GoogleTest programs are left out
# and one skipped test says so, so that a run never looks complete.
find_package(GTest QUIET)
if(NOT GTest_FOUND)
  message(WARNING "GoogleTest not found (Debian: apt-get install libgtest-dev): "
    "the unit tests are left out; the other tests are built")
endif()

# mpsinp_skipped_test(NAME REASON): a test that reports itself as skipped,
# with REASON, for a part that could not be built here.
function(mpsinp_skipped_test name reason)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "SKIPPED: ${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:")
endfunction()

if(NOT GTest_FOUND)
  mpsinp_skipped_test(googletest
    "GoogleTest was not found when the build was configured: install libgtest-dev and configure again")
endif()

# The folder of Netlib files for the tests that read them. The environment
# variable of the same name overrides it when the tests run.
get_filename_component(mpsinp_netlib_default "${CMAKE_SOURCE_DIR}/../shared/data/netlib" ABSOLUTE)
set(MPSINP_NETLIB_DIR "${mpsinp_netlib_default}" CACHE PATH
  "Folder of Netlib MPS files for the tests (the environment variable MPSINP_NETLIB_DIR overrides it)")
set(mpsinp_netlib_hint "set MPSINP_NETLIB_DIR in the environment when running the tests, or configure with -DMPSINP_NETLIB_DIR=FOLDER")

# After every run ctest lists the tests it skipped, with the reason each
# printed (tests/skipped.sh reads the run's log). ctest runs the command in
# the build tree; it keeps a closing quote as part of the last argument,
# so that argument is left unquoted.
find_program(MPSINP_SH sh)
if(MPSINP_SH)
  file(WRITE ${CMAKE_BINARY_DIR}/CTestCustom.cmake
    "set(CTEST_CUSTOM_POST_TEST \"\\\"${MPSINP_SH}\\\" \\\"${CMAKE_SOURCE_DIR}/tests/skipped.sh\\\" Testing/Temporary\")\n")
endif()
