#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

/// One test of this program, run again in a process of its own under scripts/isolate: on a device of its own and, where
/// the machine allows it, in a network of its own. It counts only when it ran exactly that test, which passed: a filter
/// that matches nothing, a skip or a second test makes it fail as a failure of the test does.
class CTestProcess
{
public:
    /// Starts `test` ("Suite.Name") with `variables` ("NAME=value") added to the environment. Its standard output and
    /// error go to the file `output`, or where this process writes when that is empty. Its report lies below the device
    /// root that is in force now, so that root must outlive the process.
    explicit CTestProcess(const std::string& test, const std::vector<std::string>& variables = {},
                          const std::string& output = {});
    /// Waits for a process that still runs.
    ~CTestProcess();

    CTestProcess(const CTestProcess&) = delete;
    CTestProcess& operator=(const CTestProcess&) = delete;

    /// Whether the process has ended; with `wait`, waits until it has.
    bool HasEnded(bool wait);
    /// Once the process has ended: empty when it ran exactly its test and that test passed, else what went wrong.
    const std::string& Failure() const { return m_strFailure; }

private:
    void Judge(int status);

    const std::string m_strTest;
    const std::string m_strReport;
    pid_t m_pid = -1;
    std::string m_strFailure;
};
