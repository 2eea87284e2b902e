# SPDX-License-Identifier: BSD-2-Clause
# Run at install time: writes d88.pc for the prefix being installed into and
# installs it. The tar archive says where it is meant to go through
# D88CUT_ARCHIVE_PREFIX (set for it by CPack's project configuration).
if(DEFINED ENV{D88CUT_ARCHIVE_PREFIX})
  set(D88_PC_PREFIX "$ENV{D88CUT_ARCHIVE_PREFIX}")
else()
  set(D88_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
endif()
# One form for every prefix: no "." or ".." parts, no doubled or trailing
# slash, so that "/" gives an empty prefix and "${prefix}/lib" is "/lib".
cmake_path(NORMAL_PATH D88_PC_PREFIX)
string(REGEX REPLACE "/+$" "" D88_PC_PREFIX "${D88_PC_PREFIX}")
configure_file("${D88_PC_TEMPLATE}" "${D88_PC_STAGE}/d88.pc" @ONLY)
file(INSTALL "${D88_PC_STAGE}/d88.pc" DESTINATION "${CMAKE_INSTALL_PREFIX}/${D88_PC_DIR}"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
