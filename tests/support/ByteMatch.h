// Byte-for-byte comparison whose failure message shows where and how two
// byte strings differ.
#ifndef TESTS_SUPPORT_BYTEMATCH_H
#define TESTS_SUPPORT_BYTEMATCH_H

#include <gtest/gtest.h>

#include "tests/support/D88ImageBuilder.h"

namespace d88test {

// Success when both are equal; otherwise the first differing offset, the
// two sizes and a hex dump of both around that offset.
::testing::AssertionResult BytesEqual(const Bytes& expected, const Bytes& actual);

}  // namespace d88test

#endif  // TESTS_SUPPORT_BYTEMATCH_H
