# The full test suite (OVRIN_FULL_SUITE, set by scripts/test.sh) promises
# every part: the Scilab toolbox and its scripts, the install test's Fortran
# consumer, the fuzzylite comparison, the scale-out recipes. Outside it a
# missing tool leaves its tests out with a status line; inside it the
# configuration stops.
option(OVRIN_FULL_SUITE
  "Every optional part of the test suite is required: a missing one is an error" OFF)

# ovrin_require_part(<found> <what> <Debian packages>): <found> is false when
# <what> is missing.
function(ovrin_require_part found what packages)
  if(found)
    return()
  endif()
  if(OVRIN_FULL_SUITE)
    message(FATAL_ERROR "The full test suite needs ${what}, which was not found "
      "(Debian: ${packages}; scripts/install-deps.sh --all installs it).")
  endif()
  message(STATUS "${what} not found (Debian: ${packages}): those tests do not run")
endfunction()

# Tests that exit with status 77 when a tool they need is missing: reported
# as skipped, and in the full suite as failed, with their message. (Skips of
# any other kind fail the full suite in scripts/test.sh.)
function(ovrin_skippable_tests)
  if(NOT OVRIN_FULL_SUITE)
    set_tests_properties(${ARGN} PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endfunction()
