# Packs the toolbox folder TOOLBOX as ovrin/ into the archive ARCHIVE
# (.tar.gz, as atomsInstall takes it), staged in STAGE; CMake's own files in
# the folder stay out.
file(REMOVE_RECURSE ${STAGE})
file(COPY ${TOOLBOX}/ DESTINATION ${STAGE}/ovrin USE_SOURCE_PERMISSIONS
     PATTERN CMakeFiles EXCLUDE PATTERN "*.cmake" EXCLUDE PATTERN "*.ninja" EXCLUDE)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar czf ${ARCHIVE} ovrin
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "cannot write ${ARCHIVE}")
endif()
