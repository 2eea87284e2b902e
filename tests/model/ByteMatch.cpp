// SPDX-License-Identifier: BSD-2-Clause
#include "tests/model/ByteMatch.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace d88test {

namespace {

// Compares byte strings and words the failure for a reader. BytesEqual finds the first difference,
// rounds it down to a row of 16 bytes and has HexLine print that row of both sides. UntouchedPast
// scans a buffer's tail for its fill value instead.
std::string HexLine(const Bytes& bytes, size_t from, size_t count)
{
    std::string line;
    char cell[4];
    for (size_t i = from; i < from + count; ++i) {
        if (i < bytes.size()) {
            std::snprintf(cell, sizeof cell, "%02x ", bytes[i]);
            line += cell;
        } else {
            // Past the end a placeholder of the same width keeps the two rows aligned.
            line += "-- ";
        }
    }
    return line;
}

}  // namespace

::testing::AssertionResult BytesEqual(const Bytes& expected, const Bytes& actual)
{
    if (expected == actual) {
        return ::testing::AssertionSuccess();
    }
    const size_t common = std::min(expected.size(), actual.size());
    size_t at = 0;
    // When one side is a prefix of the other, this stops at the shorter size: 256 against 300
    // bytes differ at offset 256.
    while (at < common && expected[at] == actual[at]) {
        ++at;
    }
    // A difference at offset 21 shows the row from 16.
    const size_t from = at - at % 16;
    char where[32];
    std::snprintf(where, sizeof where, "%08zx", from);
    return ::testing::AssertionFailure()
           << "bytes differ at offset " << at << " (expected " << expected.size()
           << " bytes, got " << actual.size() << ")\n"
           << "  expected @" << where << ": " << HexLine(expected, from, 16) << "\n"
           << "  actual   @" << where << ": " << HexLine(actual, from, 16);
}

::testing::AssertionResult UntouchedPast(const Bytes& buffer, size_t from, uint8_t fill)
{
    // A `from` at or past the buffer's end succeeds, with nothing to look at.
    for (size_t i = from; i < buffer.size(); ++i) {
        if (buffer[i] != fill) {
            return ::testing::AssertionFailure() << "byte " << i << " past the result (" << from
                                                 << " bytes) was written";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace d88test
