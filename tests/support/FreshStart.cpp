#include "tests/support/FreshStart.h"

#include "common/core/ProcessObject.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/TestProcess.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

/// How many tests this process has started.
unsigned g_uiTestsStarted = 0;
bool g_bAllTestsEndedClean = true;
/// Whether the running test is to run again alone once its fixture has gone, which may hold the device's ports.
bool g_bRunsAlone = false;

class CFreshStart : public testing::EmptyTestEventListener
{
public:
    explicit CFreshStart(std::string base) : m_strBase(std::move(base)) {}

private:
    void OnTestStart(const testing::TestInfo& /*test*/) override
    {
        m_strRoot = m_strBase + "/test-" + std::to_string(++g_uiTestsStarted);
        setenv("QORN_VCI_ROOT", m_strRoot.c_str(), 1);
        MakeDeviceDirectory("/tmp");
    }

    void OnTestEnd(const testing::TestInfo& test) override
    {
        if (!CProcessObjects::Forget())
        {
            std::fprintf(stderr, "%s.%s leaves a thread running; the tests after it cannot start afresh\n",
                         test.test_suite_name(), test.name());
            g_bAllTestsEndedClean = false;
        }
        if (g_bRunsAlone)
            RunAlone(std::string(test.test_suite_name()) + '.' + test.name());
        setenv("QORN_VCI_ROOT", m_strBase.c_str(), 1);
        boost::system::error_code ignored;
        boost::filesystem::remove_all(m_strRoot, ignored);
    }

    /// Runs on the test's own device root, after everything that the test built in this process is gone. A failure
    /// counts for the test, whose result is told after this.
    static void RunAlone(const std::string& name)
    {
        g_bRunsAlone = false;
        CTestProcess alone(name);
        alone.HasEnded(true);
        if (!alone.Failure().empty())
            ADD_FAILURE() << "fails in a process of its own, as written above: " << alone.Failure();
    }

    const std::string m_strBase;
    std::string m_strRoot;
};

} // namespace

void StartEachTestAfresh(const char* isolatedRoot)
{
    testing::UnitTest::GetInstance()->listeners().Append(new CFreshStart(isolatedRoot)); // which owns it from here on
}

bool AllTestsEndedClean()
{
    return g_bAllTestsEndedClean;
}

bool StartsItsProcess()
{
    if (g_uiTestsStarted <= 1)
        return true;
    g_bRunsAlone = true;
    return false;
}
