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

}  // namespace d88test

#endif  // TESTS_MODEL_BYTEMATCH_H
