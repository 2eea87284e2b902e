# Run by CPack between installing into its staging tree and packing it. For
# the Debian packages only, as Debian's own tools would leave them: the
# manual page and the larger documents gzip-compressed, the licence as each
# package's copyright file, the news as its changelog, and the binaries
# stripped of what a package does not ship.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")

# -n leaves out the name and time, so that the package is the same from one
# build to the next.
function(compress file)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip of ${file} failed")
  endif()
endfunction()

# A recursive glob matches its last part in every folder below the root.
file(GLOB_RECURSE pages "${root}/d88cut.1")
foreach(page IN LISTS pages)
  compress("${page}")
endforeach()

file(GLOB_RECURSE licences "${root}/LICENSE")
foreach(licence IN LISTS licences)
  get_filename_component(docs "${licence}" DIRECTORY)
  file(RENAME "${licence}" "${docs}/copyright")
endforeach()
# The news, NEWS.md, as a Debian changelog: each "## VERSION (YYYY-MM-DD)"
# section an entry, each "- " item a change. What comes before the first
# such section is news of no release yet, which no package holds.
function(write_debian_changelog news out)
  file(STRINGS "${news}" lines ENCODING UTF-8)
  set(text "")
  set(trailer "")
  set(version "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^## ([0-9.]+) \\(([0-9]+)-([0-9]+)-([0-9]+)\\)$")
      set(version "${CMAKE_MATCH_1}")
      set(year "${CMAKE_MATCH_2}")
      math(EXPR month "${CMAKE_MATCH_3}")
      math(EXPR day "${CMAKE_MATCH_4}")
      # Zeller's congruence for the day of the week: 0 is Saturday.
      set(m ${month})
      set(y ${year})
      if(m LESS 3)
        math(EXPR m "${m} + 12")
        math(EXPR y "${y} - 1")
      endif()
      math(EXPR weekday "(${day} + (13 * (${m} + 1)) / 5 + ${y} % 100 + (${y} % 100) / 4 + (${y} / 100) / 4 + 5 * (${y} / 100)) % 7")
      list(GET weekdays ${weekday} dayName)
      math(EXPR monthIndex "${month} - 1")
      list(GET months ${monthIndex} monthName)
      if(day LESS 10)
        set(day "0${day}")
      endif()
      # Each entry is signed as the project released it: by the project's
      # contact, at noon UTC of its release day, whoever builds it and when.
      set(date "${dayName}, ${day} ${monthName} ${year} 12:00:00 +0000")
      string(APPEND text "${trailer}${CPACK_DEBIAN_SOURCE_NAME} (${version}) unstable; urgency=medium\n\n")
      set(trailer "\n -- ${CPACK_D88CUT_PROJECT_CONTACT}  ${date}\n\n")
    elseif(NOT version)
      continue()
    elseif(line MATCHES "^- (.*)$")
      string(APPEND text "  * ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^  (.*)$")
      string(APPEND text "    ${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
  string(REGEX REPLACE "\n\n$" "\n" trailer "${trailer}")
  file(WRITE "${out}" "${text}${trailer}")
endfunction()
set(weekdays Sat Sun Mon Tue Wed Thu Fri)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)

file(GLOB_RECURSE news "${root}/NEWS.md")
foreach(file IN LISTS news)
  get_filename_component(docs "${file}" DIRECTORY)
  write_debian_changelog("${file}" "${docs}/changelog")
  file(REMOVE "${file}")
  compress("${docs}/changelog")
endforeach()
# Documents over 4 KiB are compressed, as dh_compress does.
file(GLOB_RECURSE readmes "${root}/README.md")
foreach(file IN LISTS readmes)
  file(SIZE "${file}" size)
  if(size GREATER 4096)
    compress("${file}")
  endif()
endforeach()

find_program(STRIP NAMES strip REQUIRED)
file(GLOB_RECURSE programs "${root}/d88cut")
list(FILTER programs INCLUDE REGEX "/bin/d88cut$")
foreach(program IN LISTS programs)
  execute_process(COMMAND "${STRIP}" --remove-section=.comment --remove-section=.note "${program}"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "strip of ${program} failed")
  endif()
endforeach()
file(GLOB_RECURSE libraries "${root}/libd88.a")
foreach(library IN LISTS libraries)
  execute_process(COMMAND "${STRIP}" --strip-debug --remove-section=.comment --remove-section=.note
    --enable-deterministic-archives "${library}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "strip of ${library} failed")
  endif()
endforeach()
