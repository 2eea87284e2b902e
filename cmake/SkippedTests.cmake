# SPDX-License-Identifier: BSD-2-Clause
# Says at configure time which groups of tests will skip themselves when
# they run here, and what they need, so that a builder learns it before the
# test command shows only "(Skipped)". Each test still looks for itself when
# it runs, and tells its own reason; this is only the forecast. Included at
# the end of tests/CMakeLists.txt, once the groups are defined.
set(skipped_groups)

# The fault-injection sweep runs the program under strace, which it looks
# for on PATH when it runs.
if(TARGET d88cut_fault_injection_tests)
  set(strace_found OFF)
  string(REPLACE ":" ";" path_folders "$ENV{PATH}")
  foreach(folder IN LISTS path_folders)
    if(folder AND EXISTS "${folder}/strace")
      set(strace_found ON)
    endif()
  endforeach()
  if(NOT strace_found)
    list(APPEND skipped_groups
      "the fault-injection sweep (label fault_injection): strace is not on PATH (Debian/Ubuntu: apt-get install strace)")
  endif()
endif()

# The loop-device tests set up a loop device over an image, which only root
# may do, natively on Linux.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING)
  execute_process(COMMAND id -u OUTPUT_VARIABLE user_id OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT user_id STREQUAL "0")
    list(APPEND skipped_groups
      "the loop-device tests: they set up loop devices, which needs root (run the tests as root)")
  endif()
endif()

if(skipped_groups)
  message(STATUS "These tests will be skipped here, each saying why in ${CMAKE_BINARY_DIR}/Testing/Temporary/LastTest.log:")
  foreach(group IN LISTS skipped_groups)
    message(STATUS "  ${group}")
  endforeach()
else()
  message(STATUS "No group of tests will be skipped here for want of a program or of root")
endif()
