# make install PREFIX=...: libraries, headers under include/orv, a pkg-config file and a CMake
# package (find_package(orv-i18n) gives orv::i18n, orv::uc and orv::data).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS orvdata orvuc orvi18n EXPORT orv-i18n-targets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS orv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ORV_ALL_HEADERS} ${ORV_GEN_INCLUDE}/orvconfig.h ${ORV_GEN_INCLUDE}/orvrename.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orv)
install(EXPORT orv-i18n-targets NAMESPACE orv:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/orv-i18n)

set_target_properties(orvdata PROPERTIES EXPORT_NAME data)
set_target_properties(orvuc PROPERTIES EXPORT_NAME uc)
set_target_properties(orvi18n PROPERTIES EXPORT_NAME i18n)
# Installed consumers see only the installed header directory, not the source tree.
foreach(t orvdata orvuc orvi18n)
  get_target_property(dirs ${t} INTERFACE_INCLUDE_DIRECTORIES)
  set_target_properties(${t} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "")
  target_include_directories(${t} INTERFACE "$<BUILD_INTERFACE:${dirs}>"
                             "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>")
endforeach()

file(WRITE ${CMAKE_BINARY_DIR}/orv-i18nConfig.cmake
     "include(\${CMAKE_CURRENT_LIST_DIR}/orv-i18n-targets.cmake)\n")
write_basic_package_version_file(${CMAKE_BINARY_DIR}/orv-i18nConfigVersion.cmake
  VERSION ${ORV_VERSION_MAJOR}.${ORV_VERSION_MINOR} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/orv-i18nConfig.cmake ${CMAKE_BINARY_DIR}/orv-i18nConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/orv-i18n)

# From LIBDIR/pkgconfig back up to the prefix: one ".." per component of LIBDIR, plus one.
string(REGEX MATCHALL "[^/]+" _libdir_parts "${CMAKE_INSTALL_LIBDIR}")
set(ORV_PC_UP "..")
foreach(_p ${_libdir_parts})
  string(APPEND ORV_PC_UP "/..")
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/cmake/orv-i18n.pc.in ${CMAKE_BINARY_DIR}/orv-i18n.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/orv-i18n.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
