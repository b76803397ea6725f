/*
 * Runs one test of this very program in a child process and judges it by its exit status and its
 * JSON report. The constructor starts the child; HasEnded polls or waits for it and, once it has
 * ended, has Judge combine both sources into the failure text. That text is also set when the
 * start or the wait fails, so it means success only after HasEnded has returned true.
 */
#include "tests/support/TestProcess.h"

#include "platform/Platform.h"
#include "tests/support/Project.h"

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{

// Keeps the report names of one process apart, while the process id in the name separates
// processes.
std::atomic<unsigned> g_uiReports{0};

/// What the report of a process that ran exactly `test`, which passed, says; empty when it says so.
std::string ReadReport(const std::string& path, const std::string& test)
{
    boost::property_tree::ptree report;
    try
    {
        boost::property_tree::read_json(path, report);
    }
    catch (const boost::property_tree::json_parser_error& error)
    {
        return "it left no report that can be read: " + std::string(error.what());
    }

    // What a report lacks lists nothing. The default outlives the loops that read it.
    const boost::property_tree::ptree none;
    std::vector<std::string> ran;
    std::string failure;
    for (const auto& [ignored, suite] : report.get_child("testsuites", none))
    {
        for (const auto& [unused, entry] : suite.get_child("testsuite", none))
        {
            const std::string name = suite.get<std::string>("name", "") + '.' + entry.get<std::string>("name", "");
            // The report may also list tests that the filter left out; these must not count as
            // run.
            if (entry.get<std::string>("status", "") != "RUN")
                continue;
            ran.push_back(name);
            // A skipped test has another result than COMPLETED, so it counts as a failure here.
            if (entry.get<std::string>("result", "") != "COMPLETED")
                failure = name + " did not complete: " + entry.get<std::string>("result", "");
            else if (entry.count("failures") != 0)
                failure = name + " failed";
        }
    }
    // The exit status alone cannot show this: a filter that matches no test may still end in
    // success.
    if (ran.size() != 1 || ran.front() != test)
    {
        std::string names;
        for (const std::string& name : ran)
            names += ' ' + name;
        return "it ran " + std::to_string(ran.size()) + " tests (" + names + " ) in place of " + test;
    }
    return failure;
}

} // namespace

CTestProcess::CTestProcess(const std::string& test, const std::vector<std::string>& variables,
                           const std::string& output)
    : m_strTest(test), m_strReport(platform::DevicePath("/tmp/test-process-" + std::to_string(getpid()) + '-' +
                                                        std::to_string(++g_uiReports) + ".json"))
{
    std::vector<std::string> command{SourcePath("scripts/isolate")};
    for (std::string& word : EmulatorCommand())
        command.push_back(std::move(word));
    // The link is resolved here because in the child it would name the child's own program.
    command.push_back(std::filesystem::read_symlink("/proc/self/exe"));
    command.push_back("--gtest_filter=" + test);
    command.push_back("--gtest_output=json:" + m_strReport);
    // These point into the strings of `command`, which must not change before the spawn; the null
    // pointer ends the list.
    std::vector<char*> arguments;
    for (std::string& word : command)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);

    // The given variables come ahead of the inherited ones, and a name in both stays in the list
    // twice.
    std::vector<std::string> environment(variables);
    for (char** variable = environ; *variable; ++variable)
        environment.emplace_back(*variable);
    std::vector<char*> variablePointers;
    for (std::string& variable : environment)
        variablePointers.push_back(variable.data());
    variablePointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty())
    {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Sharing one open file, and so one offset, keeps the two streams from overwriting each
        // other.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    // A report left under the same name would otherwise be taken for this run's if the child wrote
    // none.
    std::filesystem::remove(m_strReport);
    const int error = posix_spawn(&m_pid, arguments[0], &actions, nullptr, arguments.data(), variablePointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
    {
        // A negative id marks that there is no child to wait for, so HasEnded returns true at once
        // and keeps this failure.
        m_pid = -1;
        m_strFailure = "cannot start a process: " + std::string(std::strerror(error));
    }
}

CTestProcess::~CTestProcess()
{
    // Blocks until the child has ended, so that it is reaped and its report removed even if nobody
    // asked for the outcome.
    HasEnded(true);
}

bool CTestProcess::HasEnded(bool wait)
{
    if (m_pid < 0)
        return true;
    int status = 0;
    const pid_t ended = waitpid(m_pid, &status, wait ? 0 : WNOHANG);
    // With WNOHANG, 0 means that the child is still running.
    if (ended == 0)
        return false;
    // Once reaped, the id may go to another process, so it must not be waited for again.
    m_pid = -1;
    if (ended < 0)
        m_strFailure = "cannot wait for its process: " + std::string(std::strerror(errno));
    else
        Judge(status);
    return true;
}

void CTestProcess::Judge(int status)
{
    if (WIFSIGNALED(status))
        m_strFailure = "its process ended by signal " + std::to_string(WTERMSIG(status));
    else if (WEXITSTATUS(status) != 0)
        m_strFailure = "its process exited with " + std::to_string(WEXITSTATUS(status));
    const std::string report = ReadReport(m_strReport, m_strTest);
    // Both causes are kept: a failing test that exits with 1 gives "its process exited with 1;
    // Suite.Name failed".
    if (!report.empty())
        m_strFailure += (m_strFailure.empty() ? "" : "; ") + report;
    std::filesystem::remove(m_strReport);
}
