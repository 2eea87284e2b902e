# SPDX-License-Identifier: BSD-2-Clause
# Hardened and reproducible binaries.
#
# With GCC or Clang on ELF systems the code is built as Debian's
# hardening=+all builds it: stack protector, fortified C library calls
# where the code is optimised, read-only relocations bound at start, and a
# position-independent executable. Each protection is added only where the
# builder's own flags (CXXFLAGS and LDFLAGS, or CMAKE_CXX_FLAGS and the
# linker flags) choose nothing of its kind, so that a distribution's
# choice stands as it made it: _FORTIFY_SOURCE=3, say, or a stack protector
# for every function. D88CUT_HARDEN=OFF leaves them all out. Within another
# project the flags are that project's. The sanitizer and fuzzing builds
# have hardening of their own, and WebAssembly has none of these: the
# browser keeps the page apart.
option(D88CUT_HARDEN "Build with stack protector, FORTIFY_SOURCE, full RELRO and PIE where the flags given do not choose them"
  ${D88CUT_MAIN_PROJECT})

if(D88CUT_HARDEN AND NOT D88CUT_SANITIZE AND NOT D88CUT_FUZZ AND NOT WIN32 AND NOT APPLE AND NOT EMSCRIPTEN
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)

  # What the builder gave, for every build type and for this one.
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  set(given_compile " ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}} ")
  set(given_link " ${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${config}} ")

  if(NOT given_compile MATCHES " -f(no-)?stack-protector")
    add_compile_options(-fstack-protector-strong)
  endif()
  # As newer Debian releases add: probes against stack clash, and on x86
  # control-flow protection, where the compiler has them.
  include(CheckCXXCompilerFlag)
  foreach(name stack-clash-protection cf-protection)
    if(given_compile MATCHES " -f(no-)?${name}[ =]")
      continue()
    endif()
    set(flag -f${name})
    string(MAKE_C_IDENTIFIER "D88CUT_HAS${flag}" known)
    check_cxx_compiler_flag(${flag} ${known})
    if(${known})
      add_compile_options(${flag})
    endif()
  endforeach()
  # FORTIFY_SOURCE needs optimisation. It is left to the builder's flags
  # when they name it in any form (-D, -U, -Wp,-D), and to the compiler
  # where that defines it of itself, as some distributions' do.
  if(NOT given_compile MATCHES "_FORTIFY_SOURCE")
    include(CheckCXXSourceCompiles)
    set(CMAKE_REQUIRED_FLAGS -O2)
    check_cxx_source_compiles("#include <cstdio>
      #ifndef _FORTIFY_SOURCE
      #error not fortified
      #endif
      int main() { return 0; }" D88CUT_COMPILER_FORTIFIES)
    unset(CMAKE_REQUIRED_FLAGS)
    if(NOT D88CUT_COMPILER_FORTIFIES)
      add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
    endif()
  endif()
  if(NOT given_link MATCHES "[ ,]-?z,?(no)?relro[ ,]")
    add_link_options(-Wl,-z,relro)
  endif()
  if(NOT given_link MATCHES "[ ,]-?z,?(now|lazy)[ ,]")
    add_link_options(-Wl,-z,now)
  endif()
endif()

# The same sources give the same bytes from any clone: paths in debug
# information and in assertions are written relative to the tree. Each map
# ends in a slash on both sides, so that it matches whole folder names
# only: with the sources in /x/src and the build in /x/s, /x/s/ is no
# prefix of /x/src/d88/D88Layout.cpp. Where both match, as for a build
# folder inside the sources, the compiler takes the last, the build's.
# Within another project, that project maps its paths as it likes.
if(D88CUT_MAIN_PROJECT AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=./" "-ffile-prefix-map=${PROJECT_BINARY_DIR}/=./")
endif()
# A Windows program carries a link time in its header unless told not to.
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_link_options(-Wl,--no-insert-timestamp)
endif()
