// Telling whether two identities name the very same file. A volume of 0 is
// one that the system did not tell, and matches any volume: a match can
// then only keep a file from being written, never let one be written over.
#include <gtest/gtest.h>

#include <string>

#include "d88/FileIdentity.h"

namespace {

struct IdentityCase {
    const char* name;
    d88::FileIdentity a;
    d88::FileIdentity b;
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
};

class SameFileTest : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(SameFileTest, TellsTheSameFileWhicheverComesFirst)
{
    const IdentityCase& c = GetParam();
    EXPECT_EQ(c.same, d88::SameFile(c.a, c.b));
    EXPECT_EQ(c.same, d88::SameFile(c.b, c.a));
}

INSTANTIATE_TEST_SUITE_P(Pairs, SameFileTest, ::testing::ValuesIn(IDENTITY_CASES),
                         [](const ::testing::TestParamInfo<IdentityCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
