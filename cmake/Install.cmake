# What `cmake --install` puts where, and the packages that CPack makes of it.
#
# On Linux and the like: the tool, its manual page and documents, and the
# reader as a static library with its public headers and a CMake package.
# For Windows: the program, README and LICENSE at the top of a ZIP archive.
if(WIN32)
  install(TARGETS d88cut RUNTIME DESTINATION .)
  install(FILES README.md LICENSE DESTINATION .)
else()
  install(TARGETS d88cut RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES man/d88cut.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

  install(TARGETS d88 EXPORT d88Targets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(FILES d88/D88File.h d88/D88Layout.h d88/FileIdentity.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/d88)
  set(D88_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/d88)
  install(EXPORT d88Targets NAMESPACE d88:: DESTINATION ${D88_PACKAGE_DIR})
  include(CMakePackageConfigHelpers)
  configure_package_config_file(cmake/d88Config.cmake.in ${PROJECT_BINARY_DIR}/d88Config.cmake
    INSTALL_DESTINATION ${D88_PACKAGE_DIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/d88ConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/d88Config.cmake ${PROJECT_BINARY_DIR}/d88ConfigVersion.cmake
    DESTINATION ${D88_PACKAGE_DIR})
endif()

# The manual page names the version; it must be this one.
file(STRINGS man/d88cut.1 MANUAL_OS REGEX "^\\.Os ")
if(NOT MANUAL_OS STREQUAL ".Os d88cut ${PROJECT_VERSION}")
  message(FATAL_ERROR "man/d88cut.1 says '${MANUAL_OS}', the project is ${PROJECT_VERSION}")
endif()

set(CPACK_PACKAGE_NAME d88cut)
set(CPACK_PACKAGE_VENDOR "the d88cut authors")
set(CPACK_PACKAGE_CONTACT "the d88cut authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cut fixed stretches of sector data out of D88 floppy-disk images")
# Lines of at most 72 characters, as Debian wants a long description.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "d88cut reads a D88 floppy-disk image file, as kept of software for old\n"
  "Japanese home computers, and cuts five fixed stretches of sector data\n"
  "(OP, OVER, END, DEMO1 and DEMO2) out of the first disk image in it,\n"
  "writing each to a file in the current directory. The image is only\n"
  "read, never changed.\n"
  "\n"
  "The package also holds the image reader as a static C++ library with\n"
  "its headers and a CMake package: find_package(d88).")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build.*/" "/\\\\.git/")

set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "the d88cut authors")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian wants the manual page compressed and the licence as the package's
# copyright file; the other generators take the installed tree as it is.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianLayout.cmake)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR TGZ)
endif()
include(CPack)
