// The support that runs a test again in a process of its own: a process counts only when it ran what it was started
// for, and it starts only once nothing of this process holds the device's ports.
#include "tests/support/TestProcess.h"
#include "platform/Platform.h"
#include "tests/support/FreshStart.h"
#include "tests/support/RawSocket.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <string>

using testing::HasSubstr;

namespace
{

/// Tells the test below, run again by a process of its own, how to end.
constexpr char EndVariable[] = "QORN_TEST_PROCESS_END";
constexpr char Itself[] = "TestProcess.CountsOnlyWhenItRanExactlyItsTestAndThatPassed";

TEST(TestProcess, CountsOnlyWhenItRanExactlyItsTestAndThatPassed)
{
    if (const char* end = std::getenv(EndVariable))
    {
        if (std::string(end) == "skip")
            GTEST_SKIP() << "as the test that started this process asked";
        EXPECT_STREQ(end, "pass") << "as the test that started this process asked";
        return;
    }

    const struct
    {
        const char* test;
        const char* end;
        const char* failure; ///< nothing for a process that counts
    } cases[] = {
        {Itself, "pass", nullptr},
        {Itself, "fail", "exited with 1"},
        {Itself, "skip", "did not complete: SKIPPED"},
        {"TestProcess.NoSuchTest", "pass", "ran 0 tests"},
        {"*", "pass", "ran 2 tests"},
    };
    for (const auto& one : cases)
    {
        SCOPED_TRACE(std::string(one.test) + " ending with " + one.end);
        // What it writes, failures on purpose among it, is not this test's.
        CTestProcess process(one.test, {std::string(EndVariable) + '=' + one.end}, platform::DevicePath("/tmp/output"));
        ASSERT_TRUE(process.HasEnded(true));
        if (one.failure)
            EXPECT_THAT(process.Failure(), HasSubstr(one.failure));
        else
            EXPECT_EQ(process.Failure(), "");
    }
}

/// Holds one of the device's fixed ports, as a stand-in device does.
class HeldPort : public testing::Test
{
protected:
    CRawSocket m_held = CRawSocket::Bound(SOCK_STREAM, 9000);
};

TEST_F(HeldPort, ATestThatRunsAloneFindsThePortsOfItsFixtureFree)
{
    // Where it is not the first test of its process, this runs again alone, and there its fixture takes the port anew.
    if (!StartsItsProcess())
        return;
    EXPECT_EQ(m_held.Port(), 9000);
}

} // namespace
