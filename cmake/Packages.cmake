# The release archives that CPack makes of the installed tree: for Linux a
# tar archive of both parts, for one architecture; for Windows a ZIP of the
# program's folder. The Debian packages are made by Debian's own tools from
# packaging/debian/.

# The time that the archives give their files: SOURCE_DATE_EPOCH when it
# is set, else the last commit's time, else a fixed one (the release's
# day), so that two builds of one commit pack the same bytes.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(D88CUT_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  set(D88CUT_SOURCE_DATE_EPOCH "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE D88CUT_SOURCE_DATE_EPOCH
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT D88CUT_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    set(D88CUT_SOURCE_DATE_EPOCH 1797984000)  # 2026-12-23 00:00 UTC
  endif()
endif()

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
