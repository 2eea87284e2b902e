# SPDX-License-Identifier: BSD-2-Clause
# What `cmake --install` puts where.
#
# On Linux and the like, in two parts: the tool with its manual page and
# documents (component Tool), where the tool is built, and the reader as a
# static library with its public headers, its version header, a CMake
# package and a pkg-config file (component Development). For Windows: one
# folder with the program, README.txt, README.ja.txt and LICENSE.txt.
if(D88CUT_TOOL)
  # Each manual page names the version that it describes in its .Os line,
  # which its header and footer show; it must be this one.
  foreach(page man/d88cut.1 man/ja/d88cut.1)
    file(STRINGS ${PROJECT_SOURCE_DIR}/${page} MANUAL_VERSION REGEX "^\\.Os ")
    if(NOT MANUAL_VERSION STREQUAL ".Os d88cut ${PROJECT_VERSION}")
      message(FATAL_ERROR "${page} says '${MANUAL_VERSION}', the project is ${PROJECT_VERSION}")
    endif()
  endforeach()
endif()

if(WIN32)
  if(NOT D88CUT_TOOL)
    return()
  endif()
  install(TARGETS d88cut RUNTIME DESTINATION . COMPONENT Tool)
  # Text files for Windows users end their lines in CR LF. The Japanese
  # README, UTF-8 like its source, begins with a byte order mark, by which
  # Notepad takes it as UTF-8 also where it would take the system's code
  # page; the others are plain ASCII.
  string(ASCII 239 187 191 utf8_bom)
  foreach(pair "docs/README-windows.txt;README.txt" "docs/README-windows.ja.txt;README.ja.txt"
               "LICENSE;LICENSE.txt")
    list(GET pair 0 from)
    list(GET pair 1 to)
    file(READ ${PROJECT_SOURCE_DIR}/${from} text)
    # An edited text reaches the build tree at the next build.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${from})
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    if(to STREQUAL "README.ja.txt")
      string(PREPEND text "${utf8_bom}")
    endif()
    file(WRITE ${PROJECT_BINARY_DIR}/windows/${to} "${text}")
    install(FILES ${PROJECT_BINARY_DIR}/windows/${to} DESTINATION . COMPONENT Tool)
  endforeach()
  return()
endif()

# The project's documents, the library's and the tool's alike, in one folder
# named after the project, whatever prefix is installed into.
set(D88CUT_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/d88cut)
if(D88CUT_TOOL)
  install(TARGETS d88cut RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Tool)
  install(FILES ${PROJECT_SOURCE_DIR}/man/d88cut.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Tool)
  # The Japanese page, where man looks under a Japanese locale.
  install(FILES ${PROJECT_SOURCE_DIR}/man/ja/d88cut.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1 COMPONENT Tool)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/README.ja.md ${PROJECT_SOURCE_DIR}/NEWS.md
    ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${D88CUT_DOC_DIR} COMPONENT Tool)
endif()

install(TARGETS d88 EXPORT d88Targets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/d88/include/ ${D88_GENERATED_INCLUDE_DIR}/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)
install(FILES ${PROJECT_SOURCE_DIR}/NEWS.md ${PROJECT_SOURCE_DIR}/LICENSE
  DESTINATION ${D88CUT_DOC_DIR} COMPONENT Development)
set(D88_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/d88)
install(EXPORT d88Targets NAMESPACE d88:: DESTINATION ${D88_PACKAGE_DIR} COMPONENT Development)
include(CMakePackageConfigHelpers)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/d88Config.cmake.in ${PROJECT_BINARY_DIR}/d88Config.cmake
  INSTALL_DESTINATION ${D88_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/d88ConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/d88Config.cmake ${PROJECT_BINARY_DIR}/d88ConfigVersion.cmake
  DESTINATION ${D88_PACKAGE_DIR} COMPONENT Development)
# The pkg-config file names the prefix that the tree is installed into,
# known only at install time (a package build installs into /usr below a
# staging folder), and every other path from it, so that pkg-config prints
# plain absolute paths. The tar archive, which may be unpacked anywhere,
# names /usr/local, where it is meant to go.
set(D88_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
set(D88_PC_PREFIX "@D88_PC_PREFIX@")
configure_file(${PROJECT_SOURCE_DIR}/cmake/d88.pc.in ${PROJECT_BINARY_DIR}/d88.pc.in @ONLY)
install(CODE "set(D88_PC_TEMPLATE \"${PROJECT_BINARY_DIR}/d88.pc.in\")
  set(D88_PC_DIR \"${D88_PC_DIR}\")
  set(D88_PC_STAGE \"${PROJECT_BINARY_DIR}/pkgconfig\")"
  COMPONENT Development)
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallPkgConfig.cmake COMPONENT Development)
