// SPDX-License-Identifier: BSD-2-Clause
// Byte-for-byte comparison whose failure message shows where and how two
// byte strings differ.
#ifndef TESTS_MODEL_BYTEMATCH_H
#define TESTS_MODEL_BYTEMATCH_H

#include <gtest/gtest.h>

#include "d88build/Bytes.h"

namespace d88test {

using d88build::Bytes;

// Success when both are equal; otherwise the first differing offset, the
// two sizes and a hex dump of both around that offset.
::testing::AssertionResult BytesEqual(const Bytes& expected, const Bytes& actual);

// Success when every byte of `buffer` from offset `from` on still holds
// `fill`, the value it was filled with before a read: nothing past the
// read's result was written. Otherwise the first offset that changed.
::testing::AssertionResult UntouchedPast(const Bytes& buffer, size_t from, uint8_t fill);

}  // namespace d88test

#endif  // TESTS_MODEL_BYTEMATCH_H
