# Hardened and reproducible binaries.
#
# With GCC or Clang on ELF systems the code is built as Debian's
# hardening=+all builds it: stack protector, fortified C library calls
# where the code is optimised, read-only relocations bound at start, and a
# position-independent executable. D88CUT_HARDEN=OFF leaves the flags out.
# The sanitizer and fuzzing builds have hardening of their own, and
# WebAssembly has none of these: the browser keeps the page apart.
option(D88CUT_HARDEN "Build with stack protector, FORTIFY_SOURCE, full RELRO and PIE" ON)

if(D88CUT_HARDEN AND NOT D88CUT_SANITIZE AND NOT D88CUT_FUZZ AND NOT WIN32 AND NOT APPLE AND NOT EMSCRIPTEN
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong)
  # As newer Debian releases add: probes against stack clash, and on x86
  # control-flow protection, where the compiler has them.
  include(CheckCXXCompilerFlag)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "D88CUT_HAS${flag}" known)
    check_cxx_compiler_flag(${flag} ${known})
    if(${known})
      add_compile_options(${flag})
    endif()
  endforeach()
  # FORTIFY_SOURCE needs optimisation, and a compiler that already defines
  # it would warn of a second definition.
  set(optimised "$<NOT:$<CONFIG:Debug>>")
  add_compile_options("$<${optimised}:-U_FORTIFY_SOURCE>" "$<${optimised}:-D_FORTIFY_SOURCE=2>")
  add_link_options(-Wl,-z,relro,-z,now)
endif()

# The same sources give the same bytes from any clone: paths in debug
# information and in assertions are written relative to the tree.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=." "-ffile-prefix-map=${PROJECT_BINARY_DIR}=.")
endif()
# A Windows program carries a link time in its header unless told not to.
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_link_options(-Wl,--no-insert-timestamp)
endif()

# The time that the packages give their files: SOURCE_DATE_EPOCH when it is
# set, else the last commit's time, else a fixed one (the release's day),
# so that two builds of one commit pack the same bytes.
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
    set(D88CUT_SOURCE_DATE_EPOCH 1797984000)  # 2026-12-23 00:00 UTC
  endif()
endif()
