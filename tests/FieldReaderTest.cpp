// SPDX-License-Identifier: BSD-2-Clause
// The little-endian field readers: values from byte patterns, at every
// alignment, independent of the host's byte order.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "d88/D88Layout.h"

namespace {

struct FieldCase {
    uint8_t bytes[4];
    int32_t le16;  // value of the first two bytes
    int32_t le32;  // value of all four
};

const FieldCase FIELD_CASES[] = {
    {{0xB0, 0x02, 0x00, 0x00}, 688, 688},  // a disk header's size
    {{0x00, 0x01, 0x00, 0x00}, 256, 256},  // a sector's data size
    {{0xFF, 0xFF, 0x00, 0x00}, 65535, 65535},  // 16-bit fields are never negative
    {{0x01, 0x02, 0x03, 0x04}, 0x0201, 0x04030201},  // byte order, not host order
    {{0x00, 0x00, 0x00, 0x80}, 0, INT32_MIN},  // only the top bit set
    {{0xFF, 0xFF, 0xFF, 0xFF}, 65535, -1},
    {{0xFF, 0xFF, 0xFF, 0x7F}, 65535, INT32_MAX},
    {{0x00, 0x00, 0x00, 0x00}, 0, 0},
};

class FieldValueTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldValueTest, ComposesLittleEndianValuesAtEveryAlignment)
{
    const FieldCase& field = GetParam();
    // The same four bytes at offsets 0 to 7 of a larger buffer, so that odd
    // and unaligned addresses are read as well.
    for (size_t at = 0; at < 8; ++at) {
        uint8_t buffer[16];
        std::memset(buffer, 0xA5, sizeof buffer);
        std::memcpy(buffer + at, field.bytes, 4);
        EXPECT_EQ(field.le16, d88::ReadLE16(buffer + at)) << "at offset " << at;
        EXPECT_EQ(field.le32, d88::ReadLE32(buffer + at)) << "at offset " << at;
    }
}

// Each row is named by its bytes, "Bytes_B0020000" for B0 02 00 00.
std::string FieldName(const ::testing::TestParamInfo<FieldCase>& info)
{
    char name[16];
    std::snprintf(name, sizeof name, "%02X%02X%02X%02X", info.param.bytes[0], info.param.bytes[1],
                  info.param.bytes[2], info.param.bytes[3]);
    return std::string("Bytes_") + name;
}

INSTANTIATE_TEST_SUITE_P(Fields, FieldValueTest, ::testing::ValuesIn(FIELD_CASES), FieldName);

TEST(FieldReaderTest, ReadsOnlyItsOwnBytes)
{
    // Neighbouring bytes of all ones must not leak into the value.
    const uint8_t bytes[] = {0xFF, 0x34, 0x12, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(0x1234, d88::ReadLE16(bytes + 1));
    const uint8_t wide[] = {0xFF, 0x78, 0x56, 0x34, 0x12, 0xFF};
    EXPECT_EQ(0x12345678, d88::ReadLE32(wide + 1));
}

}  // namespace
