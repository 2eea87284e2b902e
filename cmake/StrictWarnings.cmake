# SPDX-License-Identifier: BSD-2-Clause
# Warnings beyond -Wall -Wextra -Wpedantic for the project's own code in
# d88/ and driver/, the reader and the program that users run: implicit
# conversions that may change a value or its sign, names that hide others,
# C casts, undefined macros in #if, casts that drop const, format strings
# that are not literals, and the null dereferences, repeated conditions and
# suspicious logical operators that gcc can see. The builder, the images,
# the tests, the fuzz target and the benchmark are left to the common
# warnings: they are no part of what is installed, and GoogleTest's macros
# would drown the rest.
#
# Each flag is given only to a compiler that knows it (gcc knows them all;
# clang, and with it emscripten, lacks -Wduplicated-cond and -Wlogical-op),
# so every build that CI makes, native, cross, mingw-w64, clang and the
# web page's, keeps building. Like the common warnings they are errors
# under D88CUT_WERROR.
include(CheckCXXCompilerFlag)

# True for a target whose sources are in d88/ or driver/.
set(D88CUT_OWN_CODE "$<OR:$<STREQUAL:$<TARGET_PROPERTY:SOURCE_DIR>,${PROJECT_SOURCE_DIR}/d88>,$<STREQUAL:$<TARGET_PROPERTY:SOURCE_DIR>,${PROJECT_SOURCE_DIR}/driver>>")
foreach(flag -Wconversion -Wsign-conversion -Wshadow -Wold-style-cast -Wundef -Wcast-qual -Wformat=2
             -Wnull-dereference -Wduplicated-cond -Wlogical-op)
  string(MAKE_C_IDENTIFIER "D88CUT_HAS${flag}" known)
  check_cxx_compiler_flag(${flag} ${known})
  if(${known})
    add_compile_options("$<${D88CUT_OWN_CODE}:${flag}>")
  endif()
endforeach()
