# Octave with its fuzzy-logic-toolkit (Debian: octave, octave-fuzzy-logic-toolkit),
# the peer of the tests that compare our FIS reading and fuzzy c-means with
# the toolkit's own. OVRIN_OCTAVE_FOUND is true when octave-cli runs and
# loads the toolkit; OVRIN_OCTAVE_TOOLKIT_DIR is the folder of its example
# systems.
find_program(OVRIN_OCTAVE_CLI octave-cli)
set(OVRIN_OCTAVE_FOUND FALSE)
if(OVRIN_OCTAVE_CLI)
  execute_process(
    COMMAND ${OVRIN_OCTAVE_CLI} --no-gui --quiet --no-init-file --no-history --eval
            "pkg load fuzzy-logic-toolkit; printf('%s', fileparts(which('readfis')))"
    RESULT_VARIABLE ovrin_octave_status
    OUTPUT_VARIABLE ovrin_octave_readfis_dir
    ERROR_QUIET TIMEOUT 60)
  if(ovrin_octave_status EQUAL 0 AND IS_DIRECTORY "${ovrin_octave_readfis_dir}")
    set(OVRIN_OCTAVE_FOUND TRUE)
    set(OVRIN_OCTAVE_TOOLKIT_DIR "${ovrin_octave_readfis_dir}")
  endif()
endif()
