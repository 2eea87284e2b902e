// SPDX-License-Identifier: BSD-2-Clause
// Opening images built in code with a D88File, for the reader's tests.
#ifndef TESTS_HARNESS_READERFIXTURE_H
#define TESTS_HARNESS_READERFIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "d88/D88File.h"
#include "tests/model/ExpectedRuns.h"
#include "tests/harness/TestFiles.h"

// The reader's note of a miss by its name in a failing test's message;
// found by GoogleTest beside the type.
inline void PrintTo(D88File::Miss miss, std::ostream* out)
{
    static const char* const NAMES[] = {"NONE",
                                        "TRACK_UNUSABLE",
                                        "TRACK_NOT_IN_IMAGE",
                                        "FILE_ENDS_BEFORE_TRACK",
                                        "FILE_ENDS_IN_TRACK",
                                        "TRACK_EMPTY",
                                        "SECTOR_NOT_ON_TRACK",
                                        "SECTOR_DATA_SHORT",
                                        "FILE_ENDS_IN_SECTOR",
                                        "READ_FAILED",
                                        "PAST_ADDRESS_LIMIT"};
    const size_t index = static_cast<size_t>(miss);
    *out << (index < sizeof NAMES / sizeof NAMES[0] ? NAMES[index] : "(not a miss)");
}

namespace d88test {

// Writes `image` to a scratch file and opens it; the file lives as long as
// the fixture.
class ReaderTest : public ::testing::Test {
protected:
    void OpenImage(const Bytes& image)
    {
        m_image = std::make_unique<ImageFile>(image);
        ASSERT_TRUE(reader.Open(m_image->Path().c_str()));
    }
    // Opens `image` and selects its first disk.
    void OpenDisk(const Bytes& image)
    {
        OpenImage(image);
        ASSERT_TRUE(reader.SelectDisk(0));
    }

    D88File reader;

private:
    std::unique_ptr<ImageFile> m_image;
};

}  // namespace d88test

#endif  // TESTS_HARNESS_READERFIXTURE_H
