# SPDX-License-Identifier: BSD-2-Clause
# The built tool on the sample image, compared file by file with the
# extracts and the standard output committed under tests/golden. It shares
# nothing with the tests' own idea of what the extracts hold.
#
#   cmake -DTOOL=... -DMAKE_IMAGE=... -DGOLDEN=... -DWORK=... [-DEMULATOR=...] -P GoldenRun.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/out")
# Paths handed to the programs are relative, which a Windows build under
# wine reads as well as any other.
execute_process(COMMAND ${EMULATOR} "${MAKE_IMAGE}" standard sample.d88 WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "the sample image could not be written: ${made}")
endif()
execute_process(COMMAND ${EMULATOR} "${TOOL}" ../sample.d88
  WORKING_DIRECTORY "${WORK}/out"
  OUTPUT_FILE "${WORK}/stdout" ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "d88cut exited with ${status} and printed: ${errors}")
endif()
file(GLOB written RELATIVE "${WORK}/out" "${WORK}/out/*")
list(SORT written)
if(NOT written STREQUAL "DEMO1;DEMO2;END;OP;OVER")
  message(FATAL_ERROR "d88cut wrote: ${written}")
endif()
foreach(name OP OVER END DEMO1 DEMO2)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${GOLDEN}/${name}" "${WORK}/out/${name}"
    RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${name} differs from ${GOLDEN}/${name}")
  endif()
endforeach()
# Console lines end in CR LF on Windows; the text is the same.
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files --ignore-eol "${GOLDEN}/stdout" "${WORK}/stdout"
  RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "standard output differs from ${GOLDEN}/stdout")
endif()
file(REMOVE_RECURSE "${WORK}")
