# SPDX-License-Identifier: BSD-2-Clause
# The time that the release archives and the web page's ZIP give their
# files: SOURCE_DATE_EPOCH when it is set, else the last commit's time,
# else a fixed one (the release's day), so that two builds of one commit
# pack the same bytes.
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
    set(D88CUT_SOURCE_DATE_EPOCH 1798070400)  # 2026-12-24 00:00 UTC
  endif()
endif()
