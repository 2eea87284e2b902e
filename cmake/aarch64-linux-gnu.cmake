# SPDX-License-Identifier: BSD-2-Clause
# Cross build for 64-bit ARM (aarch64, as on a Raspberry Pi), with Debian's
# g++-aarch64-linux-gnu; programs run under qemu-aarch64 (Debian's qemu-user).
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(D88CUT_TRIPLE aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
