// SPDX-License-Identifier: BSD-2-Clause
// Telling whether two identities name the very same file, or files whose
// bytes are one: two nodes of one device, a loop device and the file behind
// it. A volume of 0 is one that the system did not tell, and matches any
// volume: a match can then only keep a file from being written, never let
// one be written over.
#include <gtest/gtest.h>

#include <string>

#include "driver/Platform.h"

namespace {

// A device node on volume 1 that stands for device `device`.
FileIdentity Device(uint64_t node, uint64_t device, FileKind kind = FileKind::DISK_DEVICE)
{
    FileIdentity identity{1, node};
    identity.kind = kind;
    identity.device = device;
    return identity;
}

// A loop device that shows the file `file` of volume 5.
FileIdentity LoopOver(uint64_t node, uint64_t device, uint64_t file)
{
    FileIdentity identity = Device(node, device);
    identity.backed = true;
    identity.backingVolume = 5;
    identity.backingFile = file;
    return identity;
}

struct IdentityCase {
    const char* name;
    FileIdentity a;
    FileIdentity b;
    bool same;
};

const IdentityCase IDENTITY_CASES[] = {
    {"TheSameVolumeAndFile", {1, 5}, {1, 5}, true},
    {"AnotherVolume", {1, 5}, {2, 5}, false},
    {"AnUntoldVolumeMatchesAnyVolume", {0, 5}, {7, 5}, true},
    {"TwoUntoldVolumes", {0, 5}, {0, 5}, true},
    {"AnotherFileOnTheSameVolume", {1, 5}, {1, 6}, false},
    {"AnUntoldVolumeDoesNotMakeAnotherFileTheSame", {0, 5}, {7, 6}, false},
    {"FileIdsThatDifferOnlyInTheirTopBit", {1, 5}, {1, 5 | (uint64_t{1} << 63)}, false},
    {"ALoopDeviceAndTheFileBehindIt", LoopOver(100, 0x700, 9), {5, 9}, true},
    {"ALoopDeviceAndAnotherFile", LoopOver(100, 0x700, 9), {5, 10}, false},
    {"TwoLoopDevicesOverOneFile", LoopOver(100, 0x700, 9), LoopOver(101, 0x701, 9), true},
    {"TwoLoopDevicesOverTwoFiles", LoopOver(100, 0x700, 9), LoopOver(101, 0x701, 10), false},
    {"TwoNodesOfOneDevice", Device(100, 0x700), Device(200, 0x700), true},
    {"TwoDevices", Device(100, 0x700), Device(101, 0x701), false},
    {"ABlockAndACharacterDeviceOfOneNumber", Device(100, 0x700), Device(101, 0x700, FileKind::OTHER), false},
    // A device with no file behind it keeps backing numbers of 0, which
    // with volume 0 would match file 0 of any volume.
    {"ADeviceWithNoFileBehindIt", Device(100, 0x700), {0, 0}, false},
};

class SameFileTest : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(SameFileTest, TellsTheSameFileWhicheverComesFirst)
{
    const IdentityCase& c = GetParam();
    EXPECT_EQ(c.same, SameFile(c.a, c.b));
    EXPECT_EQ(c.same, SameFile(c.b, c.a));
}

INSTANTIATE_TEST_SUITE_P(Pairs, SameFileTest, ::testing::ValuesIn(IDENTITY_CASES),
                         [](const ::testing::TestParamInfo<IdentityCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
