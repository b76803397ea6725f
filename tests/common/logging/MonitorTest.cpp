#include "common/logging/Monitor.h"
#include "platform/Platform.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/FreshStart.h"
#include "tests/support/UntrustedFiles.h"

#include <gmock/gmock.h>

#include <optional>

#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

using testing::EndsWith;

namespace
{

struct stat StatusOf(const std::string& path)
{
    struct stat status
    {
    };
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status;
}

std::string ToColumn(std::string text)
{
    text.resize(50, ' ');
    return text;
}

class Monitor : public testing::Test
{
protected:
    ~Monitor() override { m_monitor.CloseMonitorOutputFile(); }

    void Open(int format, unsigned long logEntryExit = 0)
    {
        m_monitor.OpenMonitorOutputFile(platform::DevicePath("/tmp/trace").c_str(), 1, format, 0, logEntryExit);
    }

    std::string TraceExit(int format)
    {
        Open(format);
        std::string out;
        m_monitor.Display_FunctionBegin("Open", out, m_time);
        m_monitor.Display_DataTypeBegin("an item[2]", out);
        const unsigned long handle = 0x1F;
        m_monitor.Display_ptr_hex_long("hMod [U32]", out, &handle);
        m_monitor.Display_DataTypeEnd("an item[2]", out);
        m_monitor.Display_FunctionEnd("Open", out);
        m_monitor.WriteMonitorStrToFile(out);
        return ReadDeviceFile("/tmp/trace");
    }

    /// The text that a display shows behind its name.
    template <typename Display, typename... Values>
    std::string Shown(Display display, Values... values)
    {
        std::string out;
        (m_monitor.*display)("v", out, values...);
        return out.substr(50);
    }

    CMonitor m_monitor;
    const CMonitorTime m_time{"At 10:00:00.123", 0xFFFFFFFE, 5};
    const std::string m_strExit = "At 10:00:00.123, Open O:" + std::to_string(getpid()) + " took 7 us ";
};

TEST_F(Monitor, ExitRecordInEachForm)
{
    EXPECT_EQ(TraceExit(1), m_strExit + "\n\n    an item[2]\n" + ToColumn("      *hMod [U32]:") + "$0000001F \n\n\n");
    EXPECT_EQ(TraceExit(2), "  <FUNCTION_Open>\n    <Time>" + m_strExit + "</Time>\n\n    <anitem_2>\n" +
                                ToColumn("      <_hMod type=\"U32\">") + "$0000001F \n" + ToColumn("      </_hMod>") +
                                "\n    </anitem_2>\n  </FUNCTION_Open>\n\n");
    EXPECT_EQ(TraceExit(4), "<hr><a name=\"_Function\"></a><h2>" + m_strExit + "</h2>\n\n    <tr>anitem_2</tr>\n" +
                                ToColumn("      <dl compact><dt><b>*hMod_U32:</b></dt>") + "$0000001F \n" +
                                ToColumn("      <dd>*hMod_U32:</dd></dl>\n") + '\n');
}

TEST_F(Monitor, EntryRecordInEachForm)
{
    const std::string call = "At 10:00:00.123, Open I:";
    const std::string process = call + std::to_string(getpid());
    const std::string thread = call + std::to_string(static_cast<SNUM32>(pthread_self()));
    const std::pair<int, std::string> cases[] = {
        {1, process + " \n\n" + thread + '\n'},
        {2,
         "  <FUNCTION_Open> " + process + "\n  </FUNCTION_Open>\n  <FUNCTION_Open> " + thread + "  </FUNCTION_Open>\n"},
        {4, "<hr><a name=\"_Function\"></a><h2>" + process + " </h2>\n\n" + thread + '\n'},
    };
    for (const auto& [format, trace] : cases)
    {
        Open(format, 1);
        std::string out;
        m_monitor.Display_FunctionBeforeCallBegin("Open", out, m_time);
        m_monitor.Display_FunctionBeforeCallEnd("Open", out);
        m_monitor.Display_FunctionBeforeCall("Open", out, m_time);
        EXPECT_EQ(ReadDeviceFile("/tmp/trace"), trace) << format;
        EXPECT_EQ(out, "");
        EXPECT_STREQ(m_monitor.GetIndent(), format == 2 ? "  " : "") << "the level is back where it was";
    }
}

TEST_F(Monitor, EntryRecordsAppearOnlyWhenSwitchedOn)
{
    // Once switched on, the entry records stay on for the rest of the process.
    if (!StartsItsProcess())
        return;
    std::string out;
    Open(0);
    m_monitor.Display_FunctionBeforeCallBegin("Open", out, m_time);
    m_monitor.Display_FunctionBeforeCall("Open", out, m_time);
    EXPECT_EQ(out + m_monitor.GetIndent() + ReadDeviceFile("/tmp/trace"), "");

    Open(0, 1);
    CMonitorTime time;
    time.StartTimer();
    m_monitor.Display_FunctionBeforeCall("Open", out, time);
    EXPECT_THAT(ReadDeviceFile("/tmp/trace"), testing::MatchesRegex("\nAt ..:..:..\\.[0-9]{3}, Open I:-?[0-9]+\n"));
    m_monitor.Display_FunctionBeforeCallBegin("Open", out, m_time);
    EXPECT_EQ(out, "At 10:00:00.123, Open I:" + std::to_string(getpid()) + " \n");
    EXPECT_STREQ(m_monitor.GetIndent(), "  ");
}

TEST_F(Monitor, ValuesAreCutAndNullsNamed)
{
    Open(0);
    const std::string text(200, 'x');
    const unsigned char bytes[2000] = {0xAB};
    const std::string zeros = "00 00 00 00    ";

    EXPECT_EQ(Shown(&CMonitor::Display_String, text.c_str()), text.substr(0, 150) + '\n');
    EXPECT_EQ(Shown(&CMonitor::Display_Quoted, text.c_str()), '"' + text.substr(0, 148) + "\"\n");
    EXPECT_EQ(Shown(&CMonitor::Display_Quoted, "\xA5"), "\"\xA5\"\n");
    EXPECT_EQ(Shown(&CMonitor::Display_Quoted, "\xA6"), "Uninitialized String\n");
    EXPECT_EQ(Shown(&CMonitor::Display_signed_long, -2), "-2 \n");
    EXPECT_EQ(Shown(&CMonitor::Display_unsigned_long, ~0UL), "4294967295 \n");
    EXPECT_EQ(Shown(&CMonitor::Display_char, '\0'), "\n");
    EXPECT_EQ(Shown(&CMonitor::Display_ptr_bool, nullptr), "Invalid bool Pointer.\n");
    EXPECT_EQ(Shown(&CMonitor::Display_BYTEs, bytes, 17),
              "AB 00 00 00    " + zeros + zeros + zeros + '\n' + std::string(65, ' ') + "00 \n");
    EXPECT_EQ(Shown(&CMonitor::Display_BYTEs, bytes, 2000), Shown(&CMonitor::Display_BYTEs, bytes, 64));
}

TEST_F(Monitor, OverLongPathsAndNamesOverrunNothing)
{
    const std::string name(600, 'n');
    std::string out;
    m_monitor.OpenMonitorOutputFile(platform::DevicePath(std::string(500, '/') + "trace").c_str(), 1, 2, 0, 0);
    m_monitor.Display_String("v", out, "no file");
    EXPECT_EQ(out, "");

    Open(2);
    m_monitor.Display_String(name.c_str(), out, nullptr);
    EXPECT_THAT(out, EndsWith(">NULL\n  </" + name + ">\n"));
    EXPECT_EQ(m_monitor.GetPointerLabel(name.c_str()), '_' + name.substr(0, 498));
}

TEST_F(Monitor, LinkAtTheTraceFileIsNotFollowed)
{
    for (const int mode : {CMonitor::MODE_REPLACE, 0})
    {
        for (const bool dangling : {false, true})
        {
            RemoveDeviceEntry(LinkTarget);
            if (!dangling)
                WriteDeviceFile(LinkTarget, "kept");
            RemoveDeviceEntry("/tmp/trace");
            PlantLink("/tmp/trace", LinkTarget);

            m_monitor.OpenMonitorOutputFile(platform::DevicePath("/tmp/trace").c_str(), mode, 2, 0, 0);
            m_monitor.WriteMonitorStrToFile("written");
            m_monitor.CloseMonitorOutputFile();
            EXPECT_EQ(ReadDeviceFile(LinkTarget), dangling ? "" : "kept") << mode;
            EXPECT_EQ(DeviceFileExists(LinkTarget), !dangling) << mode;
        }
    }
}

TEST_F(Monitor, TraceGoesIntoNoFileThatAnotherUserCouldHavePlanted)
{
    std::vector<CUntrustedForm> forms = UntrustedFormsAndDevice();
    for (const CUntrustedForm& form : forms)
    {
        for (const int mode : {0, CMonitor::MODE_REPLACE})
        {
            SCOPED_TRACE(std::string(form.name) + " in mode " + std::to_string(mode));
            RemoveDeviceEntry("/tmp/trace");
            form.plant("/tmp/trace", "planted");
            struct stat planted
            {
            };
            ASSERT_EQ(lstat(platform::DevicePath("/tmp/trace").c_str(), &planted), 0);
            m_monitor.OpenMonitorOutputFile(platform::DevicePath("/tmp/trace").c_str(), mode, 2, 0, 0);
            std::string out;
            m_monitor.Display_String("v", out, "shown only with a file");
            m_monitor.WriteMonitorStrToFile("written");
            m_monitor.CloseMonitorOutputFile();

            // One that is appended to is a file of this user or root with no other name, whatever its mode, or a
            // device. One that is replaced is made anew, and only a regular file of this user or root is removed for
            // it: a link, a device or a fifo stays as it was, and a device is written to.
            const bool replaced = mode == CMonitor::MODE_REPLACE && form.isOwnFile;
            const bool traced = replaced || form.takesOutput;
            EXPECT_EQ(out.empty(), !traced);
            struct stat left
            {
            };
            ASSERT_EQ(lstat(platform::DevicePath("/tmp/trace").c_str(), &left), 0);
            if (replaced)
                EXPECT_EQ(ReadDeviceFile("/tmp/trace"), "written\n");
            else
            {
                EXPECT_EQ(left.st_ino, planted.st_ino);
                EXPECT_EQ(left.st_mode, planted.st_mode);
                if (S_ISREG(planted.st_mode))
                {
                    EXPECT_EQ(ReadDeviceFile("/tmp/trace"), traced ? "plantedwritten\n" : "planted");
                }
            }
            if (DeviceFileExists(LinkTarget))
            {
                EXPECT_EQ(ReadDeviceFile(LinkTarget), "planted");
            }
        }
    }
    RemoveDeviceEntry("/tmp/trace");
}

// A pseudo-terminal of the test's own stands for a console or a serial line.
TEST_F(Monitor, TraceReachesATerminalInEitherModeAndLeavesItThere)
{
    const CFileDescriptor terminal(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    ASSERT_TRUE(terminal.IsOpen());
    ASSERT_EQ(grantpt(terminal.Get()), 0);
    ASSERT_EQ(unlockpt(terminal.Get()), 0);
    const std::string name = ptsname(terminal.Get());
    const struct stat before = StatusOf(name);
    for (const int mode : {0, CMonitor::MODE_REPLACE})
    {
        SCOPED_TRACE(mode);
        m_monitor.OpenMonitorOutputFile(name.c_str(), mode, 2, 0, 0);
        std::string out;
        m_monitor.Display_String("v", out, "shown only with a file");
        EXPECT_FALSE(out.empty());
        m_monitor.WriteMonitorStrToFile("written");
        m_monitor.CloseMonitorOutputFile();

        // The terminal turns the line end into a carriage return and a line feed.
        pollfd ready{terminal.Get(), POLLIN, 0};
        ASSERT_EQ(poll(&ready, 1, 5000), 1);
        char arrived[32] = {};
        EXPECT_EQ(read(terminal.Get(), arrived, sizeof arrived - 1), 9);
        EXPECT_STREQ(arrived, "written\r\n");
        const struct stat after = StatusOf(name);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_rdev, before.st_rdev);
    }
}

TEST(MonitorWithoutRegisters, TimesStayZero)
{
    MakeDeviceDirectory("/dev/mem");
    const CMonitor monitor;
    CMonitorTime time;
    time.EndTimer();
    EXPECT_EQ(time.m_uiEnd, 0U);
}

} // namespace
