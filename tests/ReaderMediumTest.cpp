// SPDX-License-Identifier: BSD-2-Clause
// A reader on a failing medium: the note of a miss tells a read that failed
// from a file that ends, and a bad area that no lookup needs is no miss.
// This program links its own calls behind the reader's stream (the private
// StreamFile.h) in place of the reader's: each file is a C library stream
// over the real one, whose reads stop short at a bad byte and fail from
// there, as a bad area of a disk does.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

#include "StreamFile.h"
#include "d88/D88File.h"
#include "tests/harness/ReaderFixture.h"
#include "tests/model/CaseNames.h"

namespace {

// The file position whose byte cannot be read, or -1 for none; whether a
// stream can be made anew after a failed call.
off64_t g_badByte = -1;
bool g_reopenFails = false;

struct Medium {
    std::FILE* file;  // the real one
    std::string path;
};

ssize_t ReadMedium(void* cookie, char* buffer, size_t size)
{
    Medium& medium = *static_cast<Medium*>(cookie);
    const off64_t at = ftello64(medium.file);
    if (g_badByte >= 0 && at <= g_badByte && static_cast<off64_t>(size) > g_badByte - at) {
        if (at == g_badByte) {
            errno = EIO;
            return -1;
        }
        size = static_cast<size_t>(g_badByte - at);  // the good bytes before it come
    }
    const size_t got = std::fread(buffer, 1, size, medium.file);
    return static_cast<ssize_t>(got);
}

int SeekMedium(void* cookie, off64_t* position, int whence)
{
    Medium& medium = *static_cast<Medium*>(cookie);
    if (fseeko64(medium.file, *position, whence) != 0) {
        return -1;
    }
    *position = ftello64(medium.file);
    return 0;
}

int CloseMedium(void* cookie)
{
    Medium* const medium = static_cast<Medium*>(cookie);
    const int result = std::fclose(medium->file);
    delete medium;
    return result;
}

std::FILE* OpenMedium(const std::string& path)
{
    std::FILE* const file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return nullptr;
    }
    const cookie_io_functions_t calls = {ReadMedium, nullptr, SeekMedium, CloseMedium};
    std::FILE* const stream = fopencookie(new Medium{file, path}, "rb", calls);
    return stream;
}

// Which real file each stream that this program made reads.
std::vector<std::pair<std::FILE*, std::string>> g_paths;

}  // namespace

std::FILE* d88::OpenFileForReading(const char* path)
{
    std::FILE* const stream = OpenMedium(path);
    if (stream != nullptr) {
        g_paths.emplace_back(stream, path);
    }
    return stream;
}

std::FILE* d88::ReopenFile(std::FILE* file, int& error)
{
    // The latest entry: a closed stream's address may come again.
    for (auto entry = g_paths.rbegin(); entry != g_paths.rend() && !g_reopenFails; ++entry) {
        if (entry->first == file) {
            const std::string path = entry->second;
            return OpenFileForReading(path.c_str());
        }
    }
    error = EIO;
    return nullptr;
}

// A stream of the C library's own cookie has no descriptor.
int d88::DescriptorOf(std::FILE*) { return -1; }

int d88::SeekFile(std::FILE* file, int64_t position)
{
    errno = 0;
    return fseeko64(file, position, SEEK_SET) == 0 ? 0 : errno != 0 ? errno : EIO;
}

namespace d88test {
namespace {

using Miss = D88File::Miss;

// Track 0 of 16 records of 256 bytes, R1 to R16, right behind the header.
constexpr off64_t TRACK_0 = 688;
constexpr off64_t RECORD = 16 + 256;

struct MediumCase {
    const char* what;
    off64_t badByte;
    int32_t delivered;  // of sector R5, 256 bytes asked for
    Miss miss;
};

// Without the failure noted, the scan would take the first two for the
// file's end, among the track's records and inside the sector.
const MediumCase MEDIUM_CASES[] = {
    {"no bad byte", -1, 256, Miss::NONE},
    {"a bad byte in a header that the scan needs", TRACK_0 + 2 * RECORD + 5, 0, Miss::READ_FAILED},
    {"a bad byte in the sector's data", TRACK_0 + 4 * RECORD + 16 + 100, 100, Miss::READ_FAILED},
    // Met reading ahead of need: the scan seeks over the rest of R2.
    {"a bad byte in the data of a record passed", TRACK_0 + RECORD + 16 + 50, 256, Miss::NONE},
};

class ReaderMediumTest : public ReaderTest {
protected:
    void SetUp() override { g_paths.clear(); }
    void TearDown() override
    {
        g_badByte = -1;
        g_reopenFails = false;
    }
    void OpenTracks(int tracks)
    {
        DiskImage disk;
        for (int track = 0; track < tracks; ++track) {
            disk.SetTrack(track, StandardTrack(track));
        }
        OpenDisk(disk.Build());
        ASSERT_FALSE(g_paths.empty()) << "this program's OpenFileForReading was not the reader's";
    }
};

class BadAreaTest : public ReaderMediumTest, public ::testing::WithParamInterface<MediumCase> {};

TEST_P(BadAreaTest, TellsAFailedReadFromTheEndOfTheFile)
{
    const MediumCase& c = GetParam();
    OpenTracks(1);
    g_badByte = c.badByte;
    uint8_t buffer[256];
    EXPECT_EQ(c.delivered, reader.ReadSector(0, 0, 0, 5, 1, buffer, 256));
    EXPECT_EQ(c.miss, reader.LastMiss());
    EXPECT_EQ(c.miss == Miss::READ_FAILED ? EIO : 0, reader.GetReadError());
}

INSTANTIATE_TEST_SUITE_P(Areas, BadAreaTest, ::testing::ValuesIn(MEDIUM_CASES), NameFromWhat());

// A stream that cannot be made anew after the failure gives the file up;
// every later lookup tells that the file could not be read, not that a
// track is missing.
TEST_F(ReaderMediumTest, AFileGivenUpAfterAFailureIsAFailedReadForEveryLaterLookup)
{
    OpenTracks(2);
    g_badByte = TRACK_0 + 2 * RECORD + 5;
    g_reopenFails = true;
    uint8_t buffer[256];
    EXPECT_EQ(0, reader.ReadSector(0, 0, 0, 5, 1, buffer, 256));
    EXPECT_EQ(Miss::READ_FAILED, reader.LastMiss());
    g_badByte = -1;
    EXPECT_EQ(0, reader.ReadSector(1, 0, 1, 1, 1, buffer, 256));
    EXPECT_EQ(Miss::READ_FAILED, reader.LastMiss());
    EXPECT_EQ(0, reader.ReadTrackIds(1, buffer, 64));
    EXPECT_EQ(Miss::READ_FAILED, reader.LastMiss());
    EXPECT_NE(0, reader.GetReadError());
}

}  // namespace
}  // namespace d88test
