# What `cmake --install` puts where, and the packages that CPack makes of it.
#
# On Linux and the like, in two parts: the tool with its manual page and
# documents (component Tool), and the reader as a static library with its
# public headers, a CMake package and a pkg-config file (component
# Development). The Debian packages are one for each part; the tar archive
# holds both. For Windows: one folder with the program, README.txt,
# README.ja.txt and LICENSE.txt, in a ZIP archive.
if(WIN32)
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
else()
  install(TARGETS d88cut RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Tool)
  install(FILES man/d88cut.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Tool)
  install(FILES README.md NEWS.md LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/d88cut COMPONENT Tool)

  install(TARGETS d88 EXPORT d88Targets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
  install(DIRECTORY d88/include/ ${D88_GENERATED_INCLUDE_DIR}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)
  install(FILES NEWS.md LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libd88-dev COMPONENT Development)
  set(D88_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/d88)
  install(EXPORT d88Targets NAMESPACE d88:: DESTINATION ${D88_PACKAGE_DIR} COMPONENT Development)
  include(CMakePackageConfigHelpers)
  configure_package_config_file(cmake/d88Config.cmake.in ${PROJECT_BINARY_DIR}/d88Config.cmake
    INSTALL_DESTINATION ${D88_PACKAGE_DIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/d88ConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/d88Config.cmake ${PROJECT_BINARY_DIR}/d88ConfigVersion.cmake
    DESTINATION ${D88_PACKAGE_DIR} COMPONENT Development)
  # The pkg-config file names the prefix that the tree is installed into,
  # known only at install time (CPack installs a Debian package into /usr),
  # and every other path from it, so that pkg-config prints plain absolute
  # paths. The tar archive, which may be unpacked anywhere, names
  # /usr/local, where it is meant to go.
  set(D88_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
  set(D88_PC_PREFIX "@D88_PC_PREFIX@")
  configure_file(cmake/d88.pc.in ${PROJECT_BINARY_DIR}/d88.pc.in @ONLY)
  install(CODE "set(D88_PC_TEMPLATE \"${PROJECT_BINARY_DIR}/d88.pc.in\")
    set(D88_PC_DIR \"${D88_PC_DIR}\")
    set(D88_PC_STAGE \"${PROJECT_BINARY_DIR}/pkgconfig\")"
    COMPONENT Development)
  install(SCRIPT cmake/InstallPkgConfig.cmake COMPONENT Development)
endif()

# The manual page names the version that it describes in its .Os line,
# which its header and footer show; it must be this one.
file(STRINGS man/d88cut.1 MANUAL_VERSION REGEX "^\\.Os ")
if(NOT MANUAL_VERSION STREQUAL ".Os d88cut ${PROJECT_VERSION}")
  message(FATAL_ERROR "man/d88cut.1 says '${MANUAL_VERSION}', the project is ${PROJECT_VERSION}")
endif()

# Who answers for the packages, as Debian wants it: "Name <address>". The
# project's own contact signs the changelog's entries, and stands as the
# maintainer unless whoever builds the packages names another.
set(D88CUT_PROJECT_CONTACT "the d88cut authors <authors@d88cut.example.org>")
set(D88CUT_PACKAGE_CONTACT "" CACHE STRING "The packages' maintainer, as \"Name <address>\"")
if(D88CUT_PACKAGE_CONTACT STREQUAL "")
  set(contact "${D88CUT_PROJECT_CONTACT}")
else()
  set(contact "${D88CUT_PACKAGE_CONTACT}")
endif()
set(CPACK_D88CUT_PROJECT_CONTACT "${D88CUT_PROJECT_CONTACT}")

set(CPACK_PACKAGE_NAME d88cut)
set(CPACK_PACKAGE_VENDOR "the d88cut authors")
set(CPACK_PACKAGE_CONTACT "${contact}")
# No summary of the whole (and so no DESCRIPTION in project()): CPack
# would put it in front of each Debian package's own description, whose
# first line is that package's synopsis.
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build.*/" "/\\\\.git/")
set(CPACK_COMPONENTS_ALL Tool Development)

# Two Debian packages, one per component. Lines of at most 72 characters,
# as Debian wants a long description.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${contact}")
set(CPACK_DEBIAN_TOOL_PACKAGE_NAME d88cut)
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_TOOL_PACKAGE_SHLIBDEPS ON)
string(CONCAT CPACK_DEBIAN_TOOL_DESCRIPTION
  "cut fixed stretches of sector data out of D88 floppy-disk images\n"
  "d88cut reads a D88 floppy-disk image file, as kept of software for old\n"
  "Japanese home computers, and cuts five fixed stretches of sector data\n"
  "(OP, OVER, END, DEMO1 and DEMO2) out of the first disk image in it,\n"
  "writing each to a file in the current directory. The image is only\n"
  "read, never changed.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libd88-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# The library's files lie in directories of their architecture, so the
# packages of several architectures can be installed side by side. CMake
# 3.25's DEB generator has no variable for that field; a newline in the
# priority's value writes it on a line of its own.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_PRIORITY "optional\nMulti-Arch: same")
string(CONCAT CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
  "D88 floppy-disk image reader of d88cut (static library)\n"
  "The image reader of d88cut as a static C++17 library, with its headers,\n"
  "a CMake package (find_package(d88)) and a pkg-config file (d88). It\n"
  "indexes the disk images of a D88 file, selects one, finds sectors by\n"
  "their ID and reads runs of sectors, and treats every byte of the file\n"
  "as hostile.")
# Debian's layout of documents, set by a script between installing into the
# staging tree and packing it; it writes the news as a Debian changelog in
# the name of the source package.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianLayout.cmake ${PROJECT_SOURCE_DIR}/cmake/ArchiveModes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianMemberModes.cmake)
set(CPACK_DEBIAN_SOURCE_NAME d88cut)
# Every archive gives its files the time of the sources, so that two builds
# of one commit give the same bytes.
configure_file(cmake/CPackProjectConfig.cmake.in ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_COMPONENTS_ALL Tool)
  # One folder, d88cut-VERSION-win64, at the top of the archive.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR TGZ)
  # The archive is for one architecture: d88cut-VERSION-Linux-x86_64, say.
  set(CPACK_SYSTEM_NAME Linux-${CMAKE_SYSTEM_PROCESSOR})
endif()
include(CPack)
