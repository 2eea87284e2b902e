# SPDX-License-Identifier: BSD-2-Clause
# Cross build for s390x, a big-endian Linux host, with Debian's
# g++-s390x-linux-gnu; programs run under qemu-s390x (Debian's qemu-user).
#   cmake -S . -B build-s390x -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake
set(D88CUT_TRIPLE s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
