# Installs the header, a CMake package (bounded_array::bounded_array through
# find_package) and a pkg-config file. The library is header-only, so the
# package is architecture-independent and lives under the data directory.
include(CMakePackageConfigHelpers)

set(package_dir ${CMAKE_INSTALL_DATADIR}/cmake/bounded_array)

install(TARGETS bounded_array EXPORT bounded_array_targets)
install(FILES array/bounded_array DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY array/bounded_array_detail DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# GDB's pretty-printers and xmethods. Every program built with the header
# names the script by absolute path (bounded_array_detail/gdb_scripts.hpp),
# and the installed package makes that path its own; under /usr it is in
# GDB's auto-load safe-path from the start, under another prefix once the
# user's GDB init file adds <prefix>/share/gdb/auto-load (README.md).
set(gdb_auto_load ${CMAKE_INSTALL_DATADIR}/gdb/auto-load)
install(FILES gdb/bounded_array_printers.py DESTINATION ${gdb_auto_load})
target_compile_definitions(
  bounded_array INTERFACE
  $<INSTALL_INTERFACE:BOUNDED_ARRAY_GDB_SCRIPT=\"$<INSTALL_PREFIX>/${gdb_auto_load}/bounded_array_printers.py\">)
# LLDB has no such section: its formatters are imported by hand.
install(FILES lldb/bounded_array_formatters.py DESTINATION ${CMAKE_INSTALL_DATADIR}/lldb)
install(EXPORT bounded_array_targets NAMESPACE bounded_array:: FILE bounded_array-targets.cmake
        DESTINATION ${package_dir})

configure_package_config_file(cmake/bounded_array-config.cmake.in
                              ${PROJECT_BINARY_DIR}/bounded_array-config.cmake INSTALL_DESTINATION ${package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/bounded_array-config-version.cmake
                                 COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES ${PROJECT_BINARY_DIR}/bounded_array-config.cmake ${PROJECT_BINARY_DIR}/bounded_array-config-version.cmake
        DESTINATION ${package_dir})

configure_file(cmake/bounded_array.pc.in ${PROJECT_BINARY_DIR}/bounded_array.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/bounded_array.pc DESTINATION ${CMAKE_INSTALL_DATADIR}/pkgconfig)

# The MPI part, where it was built: its headers, and bounded_array::mpi in
# an export set of its own, which the package config loads only where the
# consumer's find_package(MPI) succeeds.
if(TARGET bounded_array_mpi)
  set_target_properties(bounded_array_mpi PROPERTIES EXPORT_NAME mpi)
  install(TARGETS bounded_array_mpi EXPORT bounded_array_mpi_targets)
  install(FILES mpi/bounded_array_mpi DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(DIRECTORY mpi/bounded_array_mpi_detail DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(EXPORT bounded_array_mpi_targets NAMESPACE bounded_array:: FILE bounded_array-mpi-targets.cmake
          DESTINATION ${package_dir})
endif()
