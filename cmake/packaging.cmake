# Install rules for the command and the package files: a CMake package
# (find_package(ovrin) -> ovrin::ovrin, which brings ovrin::host along) and a
# pkg-config file. Every installed path is relative to the installed tree, so
# the tree can be moved or copied to another prefix after installing.
include(CMakePackageConfigHelpers)

# A path below the prefix, as seen from another directory below the prefix
# (both relative to the prefix), for $ORIGIN and ${pcfiledir}.
function(ovrin_relative_path out from to)
  file(RELATIVE_PATH rel "/prefix/${from}" "/prefix/${to}")
  string(REGEX REPLACE "/+$" "" rel "${rel}")
  if(rel STREQUAL "")
    set(rel ".")
  endif()
  set(${out} "${rel}" PARENT_SCOPE)
endfunction()

# ---- the ovrin command ---------------------------------------------------------
if(TARGET ovrin_cli)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(ovrin_cli_rpath "${CMAKE_INSTALL_LIBDIR}")
  else()
    ovrin_relative_path(lib_from_bin "${CMAKE_INSTALL_BINDIR}" "${CMAKE_INSTALL_LIBDIR}")
    set(ovrin_cli_rpath "$ORIGIN/${lib_from_bin}")
  endif()
  set_target_properties(ovrin_cli PROPERTIES INSTALL_RPATH "${ovrin_cli_rpath}")
  install(TARGETS ovrin_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
endif()

# ---- CMake package ---------------------------------------------------------------
set(OVRIN_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ovrin)
install(EXPORT ovrinTargets NAMESPACE ovrin:: DESTINATION ${OVRIN_CMAKE_DIR}
  COMPONENT Development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/ovrinConfig.cmake.in
  ${PROJECT_BINARY_DIR}/ovrinConfig.cmake
  INSTALL_DESTINATION ${OVRIN_CMAKE_DIR})
# The library's ABI follows its soname, which changes with the minor version
# while the major version is 0.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ovrinConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ovrinConfig.cmake
              ${PROJECT_BINARY_DIR}/ovrinConfigVersion.cmake
  DESTINATION ${OVRIN_CMAKE_DIR} COMPONENT Development)

# ---- pkg-config --------------------------------------------------------------------
set(OVRIN_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  # Absolute directories cannot move with the tree.
  set(OVRIN_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(OVRIN_PC_LIBDIR "${CMAKE_INSTALL_FULL_LIBDIR}")
  set(OVRIN_PC_INCLUDEDIR "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
else()
  ovrin_relative_path(prefix_from_pc "${OVRIN_PC_DIR}" "")
  set(OVRIN_PC_PREFIX "\${pcfiledir}/${prefix_from_pc}")
  set(OVRIN_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
  set(OVRIN_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/ovrin.pc.in ${PROJECT_BINARY_DIR}/ovrin.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/ovrin.pc DESTINATION ${OVRIN_PC_DIR}
  COMPONENT Development)
