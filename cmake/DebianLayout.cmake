# Run by CPack between installing into its staging tree and packing it. For
# the Debian package only: the manual page gzip-compressed, and the licence
# as /usr/share/doc/d88cut/copyright.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
# A recursive glob matches its last part in every folder below the root.
file(GLOB_RECURSE pages "${root}/d88cut.1")
foreach(page IN LISTS pages)
  # -n leaves out the name and time, so that the package is the same from
  # one build to the next.
  execute_process(COMMAND gzip -9nf "${page}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip of ${page} failed")
  endif()
endforeach()
file(GLOB_RECURSE licences "${root}/LICENSE")
foreach(licence IN LISTS licences)
  get_filename_component(docs "${licence}" DIRECTORY)
  if(docs MATCHES "/doc/d88cut$")
    file(RENAME "${licence}" "${docs}/copyright")
  endif()
endforeach()
