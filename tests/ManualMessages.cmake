# SPDX-License-Identifier: BSD-2-Clause
# The manual page against every message that the tool can print and the
# system's reasons that it quotes, as CI's manual stage checks it; skipped,
# saying why, where a renderer that the check needs is missing.
#
#   cmake -DMESSAGES=... -DCHECK=... -DREASONS=... -DWORK=... -P ManualMessages.cmake
foreach(tool bash mandoc groff col)
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    message("SKIPPED: ${tool} is not installed, and the check of the manual needs it (Debian packages bash, mandoc, groff, bsdextrautils)")
    return()
  endif()
endforeach()
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${MESSAGES}" OUTPUT_FILE "${WORK}/messages" RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "d88cut_messages exited with ${listed}")
endif()
execute_process(COMMAND "${found_bash}" "${CHECK}" "${WORK}/messages" "${REASONS}" RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "the manual does not say every message: ${checked}")
endif()
