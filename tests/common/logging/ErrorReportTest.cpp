#include "common/logging/ErrorReport.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/Waiting.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <csignal>

using testing::ExitedWithCode;

namespace
{

/// `debug` belongs to the process, so each test puts it back.
class ErrorReport : public testing::Test
{
protected:
    ~ErrorReport() override { debug = 0; }
};

using ErrorReportDeathTest = ErrorReport;

TEST_F(ErrorReportDeathTest, FatalFormsEndTheProcess)
{
    debug = 1;
    EXPECT_EXIT(err_quit("stop %d", 1), ExitedWithCode(1), "^stop 1\n$");
    EXPECT_EXIT((errno = ENOENT, err_sys("open %s", "x")), ExitedWithCode(1), "^open x: No such file or directory\n$");
    EXPECT_EXIT((errno = EIO, err_dump("bad")), testing::KilledBySignal(SIGABRT), "^bad: Input/output error\n");
    EXPECT_EXIT(log_quit("stop"), ExitedWithCode(2), "^stop\n$");
    EXPECT_EXIT((errno = EIO, log_sys("read")), ExitedWithCode(2), "^read: Input/output error\n$");
}

TEST_F(ErrorReportDeathTest, DaemonGoesOnInANewProcess)
{
    const auto detach = [] {
        const pid_t caller = getpid();
        if (daemon_init() == 0 && getpid() != caller)
            WriteDeviceFile("/tmp/detached");
        std::_Exit(3);
    };
    EXPECT_EXIT(detach(), ExitedWithCode(0), "");
    EXPECT_TRUE(WaitUntil([] { return DeviceFileExists("/tmp/detached"); }));
}

TEST_F(ErrorReport, LogLinesReachTheSystemLogAsPlainText)
{
    log_open("tool", 1, 8);
    log_msg("%s", "100%d");
    errno = EIO;
    log_ret("read");
    debug = 1;
    log_open("ignored", 0, 0);
    EXPECT_THAT(RecordedActions(),
                testing::ElementsAre("openlog tool 1 8", "syslog 6 100%d", "syslog 3 read: Input/output error"));
}

TEST_F(ErrorReport, LongLineIsCutAndKeepsItsNewline)
{
    testing::internal::CaptureStderr();
    err_ret("%s", std::string(5000, 'x').c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(4095, 'x') + '\n');
}

} // namespace
