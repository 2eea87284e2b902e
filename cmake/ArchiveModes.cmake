# SPDX-License-Identifier: BSD-2-Clause
# Run by CPack between installing into its staging tree and packing it, for
# every archive: gives every directory and program mode 0755 and every
# other file 0644, whatever the umask of whoever builds, so that the
# archives are the same bytes from any build.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${root}/*")
set(directory_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(file_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(CHMOD "${root}" PERMISSIONS ${directory_mode})
foreach(entry IN LISTS entries)
  if(IS_SYMLINK "${entry}")
    continue()
  endif()
  if(IS_DIRECTORY "${entry}" OR entry MATCHES "/bin/[^/]+$" OR entry MATCHES "\\.exe$")
    file(CHMOD "${entry}" PERMISSIONS ${directory_mode})
  else()
    file(CHMOD "${entry}" PERMISSIONS ${file_mode})
  endif()
endforeach()
