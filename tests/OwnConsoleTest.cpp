// Whether a run waits for Enter before its console window closes: only in
// a console of its own, as Explorer opens one, with someone at it.
#include <gtest/gtest.h>

#include "driver/Platform.h"

namespace {

struct ConsoleCase {
    const char* what;
    unsigned processes;
    bool inputIsTheConsole;
    bool waits;
};

class OwnConsoleTest : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(OwnConsoleTest, WaitsOnlyInAConsoleOfItsOwn)
{
    EXPECT_EQ(GetParam().waits, ShouldWaitBeforeClosing(GetParam().processes, GetParam().inputIsTheConsole));
}

INSTANTIATE_TEST_SUITE_P(
    Starts, OwnConsoleTest,
    ::testing::Values(ConsoleCase{"ExplorerDoubleClickOrDrop", 1, true, true},
                      ConsoleCase{"CommandPromptOrPowerShell", 2, true, false},
                      ConsoleCase{"AShellThatStartedAnotherShell", 3, true, false},
                      ConsoleCase{"OwnConsoleWithInputFromAFileOrPipe", 1, false, false},
                      ConsoleCase{"NoConsoleAtAll", 0, false, false}),
    [](const ::testing::TestParamInfo<ConsoleCase>& info) { return std::string(info.param.what); });

}  // namespace
