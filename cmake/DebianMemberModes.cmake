# Run by CPack after it has made the packages. A Debian package is an ar
# archive of three members, and CPack gives each the mode that the umask
# of whoever builds gave the file it wrote; the contents are the same from
# any build. Each member's header gets mode 100644 here, as dpkg-deb
# writes it, so that the package is the same bytes under any umask. An ar
# member header is 60 bytes of text: the mode is its 8 bytes from offset 40,
# the size its 10 from offset 48, and the data, padded to an even length,
# follows it.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
find_program(DD dd REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  file(SIZE "${package}" length)
  set(at 8)  # behind "!<arch>\n"
  while(at LESS length)
    math(EXPR modeAt "${at} + 40")
    math(EXPR sizeAt "${at} + 48")
    file(READ "${package}" mode OFFSET ${modeAt} LIMIT 8)
    file(READ "${package}" size OFFSET ${sizeAt} LIMIT 10)
    string(STRIP "${size}" size)
    if(NOT size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${package}: no ar member header at offset ${at}")
    endif()
    if(NOT mode STREQUAL "100644  ")
      execute_process(COMMAND "${DD}" "of=${package}" bs=1 seek=${modeAt} conv=notrunc status=none
        INPUT_FILE "${CMAKE_CURRENT_LIST_DIR}/ar-member-mode.txt" RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "${package}: the mode of the member at offset ${at} could not be set")
      endif()
    endif()
    math(EXPR at "${at} + 60 + ${size} + ${size} % 2")
  endwhile()
endforeach()
