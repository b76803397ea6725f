#include "tests/support/FreshStart.h"

#include "common/core/ProcessObject.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/Project.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

/// How many tests this process has started.
unsigned g_uiTestsStarted = 0;
bool g_bAllTestsEndedClean = true;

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
        setenv("QORN_VCI_ROOT", m_strBase.c_str(), 1);
        boost::system::error_code ignored;
        boost::filesystem::remove_all(m_strRoot, ignored);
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

    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    std::vector<std::string> command{SourcePath("scripts/isolate")};
    for (std::string& word : EmulatorCommand())
        command.push_back(std::move(word));
    command.push_back(std::filesystem::read_symlink("/proc/self/exe"));
    command.push_back(std::string("--gtest_filter=") + test.test_suite_name() + '.' + test.name());
    std::vector<char*> arguments;
    for (std::string& word : command)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);

    pid_t pid = 0;
    const int error = posix_spawn(&pid, arguments[0], nullptr, nullptr, arguments.data(), environ);
    int status = 0;
    if (error != 0)
        ADD_FAILURE() << "cannot start a process: " << std::strerror(error);
    else if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        ADD_FAILURE() << "fails in a process of its own, as written above";
    return false;
}
