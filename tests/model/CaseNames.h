// SPDX-License-Identifier: BSD-2-Clause
// Names for the rows of parameterised tests, so that each row can be run
// alone by name and one failing row does not hide the rest.
#ifndef TESTS_MODEL_CASENAMES_H
#define TESTS_MODEL_CASENAMES_H

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace d88test {

// A test name from a row's description, its words joined in camel case:
// "the first of two records" gives "TheFirstOfTwoRecords".
inline std::string CaseName(const std::string& what)
{
    std::string name;
    bool wordStart = true;
    for (const char ch : what) {
        const unsigned char byte = static_cast<unsigned char>(ch);
        if (std::isalnum(byte) == 0) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(byte)) : ch;
        wordStart = false;
    }
    return name;
}

// For INSTANTIATE_TEST_SUITE_P over rows that have a `what`.
struct NameFromWhat {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const
    {
        return CaseName(info.param.what);
    }
};

}  // namespace d88test

#endif  // TESTS_MODEL_CASENAMES_H
