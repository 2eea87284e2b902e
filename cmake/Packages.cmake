# SPDX-License-Identifier: BSD-2-Clause
# The release archives that CPack makes of the installed tree: for Linux a
# tar archive of both parts, for one architecture; for Windows a ZIP of the
# program's folder. The Debian packages are made by Debian's own tools from
# packaging/debian/.

set(CPACK_PACKAGE_NAME d88cut)
set(CPACK_PACKAGE_VENDOR "the d88cut authors")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
# The source release is made by packaging/dist.sh from the commit itself.
set(CPACK_SOURCE_IGNORE_FILES "/build.*/" "/\\\\.git/")
set(CPACK_COMPONENTS_ALL Tool Development)
# Every directory and program 0755, every other file 0644, whoever builds.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/ArchiveModes.cmake)
# Every archive gives its files the time of the sources, so that two builds
# of one commit give the same bytes.
configure_file(${PROJECT_SOURCE_DIR}/cmake/CPackProjectConfig.cmake.in ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake @ONLY)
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
