#include "platform/Platform.h"
#include "tests/support/DeviceRoot.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>

using testing::ElementsAre;

TEST(HostPlatform, WithoutANamedRootPathsLieInAPrivateDirectory)
{
    unsetenv("QORN_VCI_ROOT");
    EXPECT_THAT(platform::DevicePath("/etc/vci"), testing::MatchesRegex("/tmp/qorn-vci\\.[^/]+/etc/vci"));
    EXPECT_TRUE(DeviceFileExists("/"));
}

TEST(HostPlatform, ToolArgumentsReachNoShell)
{
    const std::string tool = WriteDeviceScript("/usr/local/bin/tool", "printf '%s|' \"$@\"; exit 3");
    const int status = platform::RunTool({tool, "a b", "$(x);y"}, platform::DevicePath("/tmp/output"));

    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(ReadDeviceFile("/tmp/output"), "a b|$(x);y|");
    // Under the emulator the child reports the missing program with status 127, not the spawn.
    EXPECT_NE(platform::RunTool({platform::DevicePath("/missing")}), 0);
}

TEST(HostPlatform, AnOpenToolRunsAsItWasWhenItWasOpened)
{
    const std::string script = WriteDeviceScript("/tmp/tool", "printf '%s|' \"$@\"; exit 3");
    const CFileDescriptor tool(open(script.c_str(), O_RDONLY | O_CLOEXEC));
    const CFileDescriptor shell(open("/bin/sh", O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(tool.IsOpen() && shell.IsOpen());
    ASSERT_EQ(unlink(script.c_str()), 0);
    WriteDeviceScript("/tmp/tool", "printf planted");

    for (int run = 0; run < 2; ++run)
    {
        const int status = platform::RunOpenTool(tool, {"tool", "a b", "$(x);y"}, platform::DevicePath("/tmp/output"));
        EXPECT_EQ(WEXITSTATUS(status), 3);
        EXPECT_EQ(ReadDeviceFile("/tmp/output"), "a b|$(x);y|");
    }
    EXPECT_EQ(WEXITSTATUS(platform::RunOpenTool(shell, {"sh", "-c", "exit 4"})), 4);

    const CFileDescriptor text(open(WriteDeviceFile("/tmp/text", "not a program").c_str(), O_RDONLY | O_CLOEXEC));
    errno = 0;
    EXPECT_EQ(platform::RunOpenTool(text, {"text"}), -1);
    EXPECT_EQ(errno, EACCES) << "the child's own error";
    EXPECT_EQ(platform::RunOpenTool(CFileDescriptor(), {"none"}), -1);
}

TEST(HostPlatform, WhatWouldHarmAPcIsOnlyRecorded)
{
    EXPECT_EQ(platform::SetThreadScheduling(SCHED_FIFO, 89), 0);
    EXPECT_EQ(platform::SignalParent(SIGUSR1), 0);
    EXPECT_EQ(platform::ConfigureInterface({"usb0", "down"}), 0);

    EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);
    EXPECT_THAT(RecordedActions(), ElementsAre("schedule 1 89", "signal-parent 10", "ifconfig usb0 down"));
}

TEST(HostPlatform, DeviceRequestsAreAnsweredFromFiles)
{
    EXPECT_FALSE(platform::OpenDeviceNode("/dev/mux", O_RDWR).IsOpen());
    WriteDeviceFile("/dev/mux");
    WriteDeviceFile("/dev/mux.00004501", "\x34\x12");
    WriteDeviceFile("/dev/mux.00004502.result", "-1");
    const CFileDescriptor node = platform::OpenDeviceNode("/dev/mux", O_RDWR);

    std::uint16_t value = 0x00AB;
    EXPECT_EQ(platform::DeviceRequest(node, 0x4501, &value, sizeof value), 0);
    EXPECT_EQ(value, 0x1234);
    EXPECT_EQ(platform::DeviceRequest(node, 0x4502, 7), -1);
    EXPECT_THAT(RecordedActions(), ElementsAre("ioctl /dev/mux 0x00004501 [AB00]", "ioctl /dev/mux 0x00004502 7"));
}
