# SPDX-License-Identifier: BSD-2-Clause
# d88cut_make_image on numbers that it must refuse: each run prints the usage on
# standard error, exits with status 1 and writes no file. A number is read
# whole, so "abc" is not track 0 and "12x" is not track 12. The runs that
# follow them show that a plain number in range is taken.
#
#   cmake -DMAKE_IMAGE=... -DWORK=... [-DEMULATOR=...] -P BadArguments.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Each row is the kind and its number, split at the bar.
set(refused
  "without|abc" "without|12x" "without|-1" "without|+5" "without| 5" "without|"
  "without|164" "without|99999999999999999999"
  "chain|abc" "chain|0" "chain|-1" "chain|4096" "chain|1.5")
foreach(row IN LISTS refused)
  string(REGEX REPLACE "\\|.*" "" kind "${row}")
  string(REGEX REPLACE "^[^|]*\\|" "" number "${row}")
  # A relative path, which a Windows build under wine reads as well.
  execute_process(COMMAND ${EMULATOR} "${MAKE_IMAGE}" "${kind}" "${number}" out.d88
    WORKING_DIRECTORY "${WORK}" OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 1 OR NOT errors MATCHES "^Usage: " OR NOT output STREQUAL "" OR EXISTS "${WORK}/out.d88")
    message(FATAL_ERROR "d88cut_make_image ${kind} '${number}' exited with ${status}, printed '${output}' and "
      "'${errors}'; it must print only the usage on standard error, exit with 1 and write no file")
  endif()
endforeach()

foreach(row "without|0" "without|163" "chain|1")
  string(REGEX REPLACE "\\|.*" "" kind "${row}")
  string(REGEX REPLACE "^[^|]*\\|" "" number "${row}")
  execute_process(COMMAND ${EMULATOR} "${MAKE_IMAGE}" "${kind}" "${number}" out.d88
    WORKING_DIRECTORY "${WORK}" ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT errors STREQUAL "" OR NOT EXISTS "${WORK}/out.d88")
    message(FATAL_ERROR "d88cut_make_image ${kind} ${number} exited with ${status} and printed '${errors}'")
  endif()
  file(REMOVE "${WORK}/out.d88")
endforeach()
file(REMOVE_RECURSE "${WORK}")
