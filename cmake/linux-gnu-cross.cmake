# SPDX-License-Identifier: BSD-2-Clause
# The part of a cross build for another Linux that Debian's cross compilers
# share: the toolchain file of each architecture sets D88CUT_TRIPLE (such as
# s390x-linux-gnu) and CMAKE_SYSTEM_PROCESSOR, and includes this. Programs
# built so run under qemu-user (Debian's qemu-user), with the compiler's
# own copy of the C library.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${D88CUT_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${D88CUT_TRIPLE}-g++)

set(D88CUT_SYSROOT /usr/${D88CUT_TRIPLE})
set(CMAKE_FIND_ROOT_PATH ${D88CUT_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs run on the libraries that they were linked with, the cross
# compiler's, also where the same architecture's libraries are installed
# beside the machine's own (multiarch, as for a Debian cross package build):
# the loader would otherwise search those first, and a loader and a C
# library of two versions hang the program.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${CMAKE_SYSTEM_PROCESSOR} -L ${D88CUT_SYSROOT}
  -E LD_LIBRARY_PATH=${D88CUT_SYSROOT}/lib)
