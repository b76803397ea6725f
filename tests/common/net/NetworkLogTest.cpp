#include "common/net/NetLogMgr.h"

#include "common/net/NetworkAppender.h"
#include "platform/Platform.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/RawSocket.h"
#include "tests/support/Resources.h"
#include "tests/support/UntrustedFiles.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

using testing::ElementsAre;
using testing::MatchesRegex;

namespace
{
/// The longest path that a session's file may have.
constexpr std::size_t MaxPath = 99;
const std::string Header = "Seq Num\tLocal ts\tTask ID\tRem ts\tType\tSource\tMessage\n";

CLogEvent Event(const std::string& message)
{
    return CLogEvent(message.c_str(), "logger", CVCILogger::VCILOG_ERROR);
}

int Open(CNetworkAppender& appender, bool isSession = true, unsigned short port = CNetLogMgr::RequestPort)
{
    return appender.Initialize(nullptr, Loopback, port, isSession, true);
}

class NetworkLog : public testing::Test
{
protected:
    NetworkLog()
    {
        const std::string directory = platform::DevicePath("/tmp/net-log");
        std::filesystem::create_directory(directory);
        std::filesystem::current_path(directory);
    }

    ~NetworkLog() override
    {
        StopLogManager();
        CVCILogger::Shutdown();
    }

    static std::vector<std::string> Files()
    {
        std::vector<std::string> paths;
        for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
            if (entry.is_regular_file())
                paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    static std::string Read(const std::string& path)
    {
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }

    /// Sends the frames of a request that the service must not answer.
    static void ExpectUnanswered(const std::string& request)
    {
        const CRawSocket client = CRawSocket::Connected(CNetLogMgr::RequestPort);
        client.Send("#" + std::to_string(WireBytes(request).size() + 4) + " " + request);
        shutdown(client.Get(), SHUT_WR);
        EXPECT_EQ(client.Recv(1), Bytes{}) << request;
    }

    /// Calls `use` with the path of every name that the file of session 0 named `name` from 10.0.0.1, a system session,
    /// can get in the next minute: with `numbered`, also the names with "..2" to "..<MaxFileNames>" before ".txt".
    static void ForEachNameOfTheNextMinute(const std::function<void(const std::string&)>& use,
                                           const std::string& name = "x", bool numbered = false)
    {
        for (std::time_t now = std::time(nullptr), moment = now; moment < now + 60; ++moment)
        {
            char date[32];
            char time[16];
            std::strftime(date, sizeof date, "10.0.0.1/system/%F/", std::localtime(&moment));
            std::strftime(time, sizeof time, "%-H-%-M-%-S", std::localtime(&moment));
            const std::string stem = date + name + "..0.." + time;
            use(stem + ".txt");
            for (unsigned int number = 2; numbered && number <= CLogSession::MaxFileNames; ++number)
                use(stem + ".." + std::to_string(number) + ".txt");
        }
    }

    /// The dates of the folder that a session's file gets in the next minute.
    static std::set<std::string> DatesOfTheNextMinute()
    {
        std::set<std::string> dates;
        for (const std::time_t moment : {std::time(nullptr), std::time(nullptr) + 60})
        {
            char date[16];
            std::strftime(date, sizeof date, "%F", std::localtime(&moment));
            dates.insert(date);
        }
        return dates;
    }

    /// What is at `path`, a link not followed; zero where nothing is.
    static std::pair<ino_t, mode_t> Entry(const std::string& path)
    {
        struct stat status
        {
        };
        if (lstat(path.c_str(), &status) != 0)
            return {};
        return {status.st_ino, status.st_mode};
    }

    static mode_t Mode(const std::string& path) { return Entry(path).second; }
};

class CFailureWatch : public INetLogMgr
{
public:
    int OnErrorDetected(unsigned int sessionId, unsigned int error) override
    {
        m_report.set_value({sessionId, static_cast<int>(error)});
        return 0;
    }

    std::promise<std::pair<unsigned int, int>> m_report;
};

/// Writes the message alone and remembers it.
class CRecordingLayout : public CLayout
{
public:
    explicit CRecordingLayout(std::vector<std::string>& messages) : m_messages(messages) {}

    void Format(const CLogEvent& event, char* line) override
    {
        m_messages.emplace_back(std::strcpy(line, event.m_szMessage));
    }

private:
    std::vector<std::string>& m_messages;
};
} // namespace

TEST_F(NetworkLog, EachSessionGetsItsPortAndFileUntilItIsTerminated)
{
    const CResourceCheck resources;
    ASSERT_EQ(StartLogManager(), 0);
    {
        CNetworkAppender module("module", false);
        CNetworkAppender system("client-system", false);
        ASSERT_EQ(Open(module), 0);
        EXPECT_EQ(StartLogManager(), ServerSocketError::BindFailed);
        ASSERT_EQ(Open(system, false), 0);
        EXPECT_EQ(module.GetPortNumber(), 22136);
        EXPECT_EQ(system.GetPortNumber(), 22137);
        EXPECT_EQ(system.GetSessionId(), 1u);

        const std::string date = "/[0-9]{4}-[0-9]{2}-[0-9]{2}/";
        const std::string time = "[1-9]?[0-9]-[1-9]?[0-9]-[1-9]?[0-9].txt";
        const std::vector<std::string> files = Files();
        ASSERT_THAT(files, ElementsAre(MatchesRegex("./127.0.0.1/session" + date + "module..0.." + time),
                                       MatchesRegex("./127.0.0.1/system" + date + "client-system..1.." + time)));

        // The file is buffered, so it shows nothing until enough has come.
        EXPECT_TRUE(WaitUntil([&] {
            module.DoAppend(Event(std::string(150, 'x')));
            return !Read(files[0]).empty();
        }));
        EXPECT_EQ(module.TerminateSession(0), 0);
        EXPECT_THAT(Read(files[0]), MatchesRegex(Header + "0\t[0-9]+\\.[0-9]{6}\t[^\n]*\tERROR\tlogger\tx+\n1\t.*x\n"));
        CRawSocket::Bound(SOCK_DGRAM, 22136); // free again

        StopLogManager();
        EXPECT_EQ(Read(files[1]), Header);
    }
    EXPECT_TRUE(resources.NothingLeft());

    ASSERT_EQ(StartLogManager(), 0);
    CNetworkAppender again("again", false);
    ASSERT_EQ(Open(again), 0);
    EXPECT_EQ(again.GetPortNumber(), 22136);
}

TEST_F(NetworkLog, BadRequestsAndFailedSetUpsGetNoReply)
{
    ASSERT_EQ(StartLogManager(), 0);
    for (const char* request : {"01 02", "#2051", "#2047 01", "#2049 #0"})
        ExpectUnanswered(request);

    ExpectUnanswered("#2047 01 [4] '../x'");
    ExpectUnanswered("#2047 01 [60] 61*60");
    EXPECT_THAT(Files(), ElementsAre());
    std::ofstream("127.0.0.1") << "in the way of the directory";
    ExpectUnanswered("#2047 01 [1] 'x'");
    std::filesystem::remove("127.0.0.1");

    CNetworkAppender appender("good", false);
    ASSERT_EQ(Open(appender), 0);
    EXPECT_EQ(appender.GetSessionId(), 3u);
    EXPECT_EQ(appender.GetPortNumber(), 22139);
}

TEST_F(NetworkLog, SessionsBeyondTheLimitAreRefusedUntilOneEnds)
{
    ASSERT_EQ(StartLogManager(), 0);
    for (std::size_t index = 0; index < CNetLogMgr::MaxOpenSessions; ++index)
    {
        CNetworkAppender appender("x", false);
        ASSERT_EQ(Open(appender), 0) << index;
    }
    ExpectUnanswered("#2047 01 [1] 'x'");

    {
        const CRawSocket client = CRawSocket::Connected(CNetLogMgr::RequestPort);
        client.Send("#12 #2049 #5");
        EXPECT_EQ(client.Recv(12), WireBytes("#12 #2050 #0"));
    }

    // The refused request used up no id and no port.
    CNetworkAppender appender("x", false);
    ASSERT_EQ(Open(appender), 0);
    EXPECT_EQ(appender.GetSessionId(), CNetLogMgr::MaxOpenSessions);
    EXPECT_EQ(appender.GetPortNumber(), CNetLogMgr::FirstSessionPort + CNetLogMgr::MaxOpenSessions);
    ExpectUnanswered("#2047 01 [1] 'x'");
}

TEST_F(NetworkLog, RequestAboveTheLimitEndsItsConnectionUnread)
{
    ASSERT_EQ(StartLogManager(), 0);
    const CRawSocket client = CRawSocket::Connected(CNetLogMgr::RequestPort);
    client.Send("#" + std::to_string(CNetLogMgr::MaxRequestLength + 1) + " #2047 01");
    EXPECT_TRUE(client.SeesClose());

    CNetworkAppender appender("x", false);
    ASSERT_EQ(Open(appender), 0);
    EXPECT_EQ(appender.GetSessionId(), 0u);
}

/// The service's own end of a connection that it closed lingers after the stop.
TEST_F(NetworkLog, ServiceStartsAgainAfterAConnectionThatItEnded)
{
    ASSERT_EQ(StartLogManager(), 0);
    {
        const CRawSocket client = CRawSocket::Connected(CNetLogMgr::RequestPort);
        client.Send("#" + std::to_string(CNetLogMgr::MaxRequestLength + 1) + " #2047 01");
        EXPECT_TRUE(client.SeesClose());
    }
    StopLogManager();
    ASSERT_EQ(StartLogManager(), 0);
}

TEST_F(NetworkLog, SessionWhoseFileGetsNoFreeNameFails)
{
    // A long name leaves room for the first few numbers at most: the limit on the path holds for them too.
    const std::string path = "10.0.0.1/system/YYYY-MM-DD/..0..HH-MM-SS.txt";
    for (const std::string& name : {std::string("x"), std::string(MaxPath - path.size(), 'n')})
    {
        SCOPED_TRACE(name);
        ForEachNameOfTheNextMinute(
            [](const std::string& taken) {
                if (taken.size() <= MaxPath)
                    std::filesystem::create_directories(taken);
            },
            name, true);

        const CResourceCheck resources;
        CFailureWatch manager;
        CLogSession session(&manager);
        session.SetPortNumber(22136);
        EXPECT_EQ(session.Initialize("10.0.0.1", name.c_str(), false), -1);
        EXPECT_TRUE(resources.NothingLeft());
        std::filesystem::remove_all("10.0.0.1");
    }
}

TEST_F(NetworkLog, UnreadableDatagramsAreDroppedAndReceptionGoesOn)
{
    CFailureWatch manager;
    std::string path;
    {
        CLogSession session(&manager);
        session.SetPortNumber(22136);
        session.SetSessionId(5);
        ASSERT_EQ(session.Initialize("10.0.0.1", "x", true), 0);
        EXPECT_EQ(session.Initialize("10.0.0.1", "x", true), -1);
        path = Files().at(0);

        const CRawSocket client = CRawSocket::Connected(22136, SOCK_DGRAM);
        client.Send("#19 #2051 #7 [3] 'one'");
        // Empty, too short for an identifier, of another record, cut short, and longer than a datagram is read.
        for (const char* datagram :
             {"", "01 02", "#8 #2047", "#12 #2051 #8", "#19 #2051 #8 [9] 'two'", "#9017 #2051 #8 [9001] 61*9001"})
            client.Send(datagram);

        // The file is buffered, so it shows nothing until enough has come.
        EXPECT_TRUE(WaitUntil([&] {
            client.Send("#166 #2051 #9 [150] 78*150");
            return !Read(path).empty();
        }));
    }

    auto report = manager.m_report.get_future();
    EXPECT_EQ(report.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "reception ended";
    EXPECT_THAT(Read(path), MatchesRegex(Header + "7\t[0-9]+\\.[0-9]{6}\tone(9\t[0-9]+\\.[0-9]{6}\tx{150})+"));
}

TEST_F(NetworkLog, SessionFileTakesTheNextNameAndLeavesWhatHadItsName)
{
    std::vector<CUntrustedForm> forms = UntrustedFormsAndDevice();
    for (const CUntrustedForm& form : forms)
    {
        SCOPED_TRACE(form.name);
        std::map<std::string, std::pair<ino_t, mode_t>> planted;
        ForEachNameOfTheNextMinute([&](const std::string& path) {
            form.plant("/tmp/net-log/" + path, "planted");
            planted[path] = Entry(path);
        });
        {
            CFailureWatch manager;
            CLogSession session(&manager);
            session.SetPortNumber(22136);
            ASSERT_EQ(session.Initialize("10.0.0.1", "x", false), 0);
        }

        // What had the name is as it was; the file, which only this process can write, has the name after it.
        std::vector<std::string> created;
        for (const auto& [path, entry] : planted)
        {
            EXPECT_EQ(Entry(path), entry) << path;
            const std::string next = path.substr(0, path.size() - 4) + "..2.txt";
            struct stat status
            {
            };
            if (lstat(next.c_str(), &status) == 0 && status.st_mode == (S_IFREG | 0644) && status.st_uid == geteuid() &&
                Read(next) == Header)
                created.push_back(next);
        }
        EXPECT_EQ(created.size(), 1u);
        std::filesystem::remove_all("10.0.0.1");
    }
    EXPECT_EQ(ReadDeviceFile(LinkTarget), "planted");
}

TEST_F(NetworkLog, SessionFoldersFollowNoLinkAndAreOnlyThisUsersOrRoots)
{
    // Anyone may write the working directory, which the service does not make.
    ASSERT_EQ(chmod(".", 01777), 0);
    const std::string privateFolder = platform::DevicePath("/etc/private");
    MakeDeviceDirectory("/etc/private");
    chmod(privateFolder.c_str(), 0700);

    std::vector<std::pair<const char*, std::function<void(const std::string&)>>> plants = {
        {"a link to a private folder", [](const std::string& path) { PlantLink(path, "/etc/private"); }},
        {"a link to nothing", [](const std::string& path) { PlantLink(path, "/etc/nothing"); }},
        {"a file", [](const std::string& path) { WriteDeviceFile(path, "in the way"); }},
    };
    MakeDeviceDirectory("/tmp/owner-probe");
    if (GiveToOtherUser("/tmp/owner-probe"))
        plants.emplace_back("another user's folder", [](const std::string& path) {
            MakeDeviceDirectory(path);
            GiveToOtherUser(path);
        });
    RemoveDeviceEntry("/tmp/owner-probe");

    std::vector<std::string> dateFolders;
    for (const std::string& date : DatesOfTheNextMinute())
        dateFolders.push_back("10.0.0.1/system/" + date);
    const std::vector<std::vector<std::string>> steps = {{"10.0.0.1"}, {"10.0.0.1/system"}, dateFolders};

    for (const auto& [name, plant] : plants)
        for (const std::vector<std::string>& step : steps)
        {
            SCOPED_TRACE(std::string(name) + " at " + step.front());
            std::map<std::string, std::pair<ino_t, mode_t>> planted;
            for (const std::string& folder : step)
            {
                plant("/tmp/net-log/" + folder);
                planted[folder] = Entry(folder);
            }
            {
                CFailureWatch manager;
                CLogSession session(&manager);
                session.SetPortNumber(22136);
                EXPECT_EQ(session.Initialize("10.0.0.1", "x", false), -1);
            }

            for (const auto& [folder, entry] : planted)
                EXPECT_EQ(Entry(folder), entry) << folder;
            EXPECT_TRUE(std::filesystem::is_empty(privateFolder));
            EXPECT_FALSE(DeviceFileExists("/etc/nothing"));
            for (const std::string& file : Files())
                EXPECT_EQ(file.find("/x.."), std::string::npos) << file;
            std::filesystem::remove_all("10.0.0.1");
        }
}

TEST_F(NetworkLog, SessionTakesFoldersOfItsOwnWhateverTheirModeAndMakesNewOnesAsTheUmaskLeavesThem)
{
    // An earlier run under a umask of 0 left folders that anyone may write.
    for (const char* folder : {"10.0.0.1", "10.0.0.1/session"})
    {
        std::filesystem::create_directory(folder);
        chmod(folder, 0777);
    }
    CFailureWatch manager;
    CLogSession session(&manager);
    session.SetPortNumber(22136);
    const mode_t umaskBefore = umask(077);
    const int result = session.Initialize("10.0.0.1", "x", true);
    umask(umaskBefore);
    ASSERT_EQ(result, 0);

    const std::vector<std::string> files = Files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(Mode("10.0.0.1"), S_IFDIR | 0777);
    EXPECT_EQ(Mode("10.0.0.1/session"), S_IFDIR | 0777);
    EXPECT_EQ(Mode(files[0].substr(0, files[0].rfind('/'))), S_IFDIR | 0700);
    EXPECT_EQ(Mode(files[0]), S_IFREG | 0600);
}

TEST_F(NetworkLog, DatagramsThatComeDuringTheSetUpWaitForTheFile)
{
    // The client sends before, during and after the set-up, so datagrams wait in the socket before the file is open.
    CFailureWatch manager;
    std::atomic<bool> sending{true};
    std::atomic<unsigned int> sent{0};
    auto sender = std::async(std::launch::async, [&] {
        const CRawSocket client = CRawSocket::Connected(22136, SOCK_DGRAM);
        for (; sending; ++sent)
            client.Send("#19 #2051 #7 [3] 'one'");
    });
    EXPECT_TRUE(WaitUntil([&] { return sent > 100; }));
    {
        CLogSession session(&manager);
        session.SetPortNumber(22136);
        EXPECT_EQ(session.Initialize("10.0.0.1", "x", true), 0);
        // The file is buffered, so it shows nothing until a few hundred lines have come.
        EXPECT_TRUE(WaitUntil([&] { return Files().size() == 1 && !Read(Files()[0]).empty(); }));
        sending = false;
        sender.get();
    }

    auto report = manager.m_report.get_future();
    EXPECT_EQ(report.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "reception ended";
    EXPECT_THAT(Read(Files().at(0)), MatchesRegex(Header + "(7\t[0-9]+\\.[0-9]{6}\tone)+"));
}

TEST_F(NetworkLog, OnlyALostSessionIsRemoved)
{
    CNetLogMgr manager;
    ASSERT_EQ(manager.Initialize(30000), 0);
    CNetworkAppender appender("x", false);
    ASSERT_EQ(Open(appender), 0);

    EXPECT_EQ(manager.RetrieveLogSession(0)->OnErrorDetected(CServerSocket::iCONNECTION_LOST), 0);
    EXPECT_EQ(manager.OnErrorDetected(0, CNetLogMgr::SessionLost), 1);
    EXPECT_EQ(manager.RetrieveLogSession(0), nullptr);
    EXPECT_TRUE(WaitUntil([] { return Read(Files().at(0)) == Header; }));
}

TEST(NetworkAppender, FailedRequestLeavesNoSocket)
{
    const CRawSocket listener = CRawSocket::Bound();
    const CResourceCheck resources;
    CNetworkAppender appender("ab", false);
    EXPECT_EQ(Open(appender), 0x2434);

    for (const auto& [reply, result] : {std::pair{"#20 #2048 #66 #1 #2", 66}, {"#12 #2050 #0", -1}})
    {
        const auto service = std::async(std::launch::async, [&, bytes = reply] {
            const CRawSocket peer = listener.Accept();
            EXPECT_EQ(peer.Recv(15), WireBytes("#15 #2047 01 [2] 'ab'"));
            peer.Send(bytes);
        });
        EXPECT_EQ(Open(appender, true, listener.Port()), result);
    }
    EXPECT_EQ(appender.NetworkCommit(Event("x")), -1);
    EXPECT_EQ(appender.TerminateSession(0), -1);
    EXPECT_TRUE(resources.NothingLeft());
}

TEST(NetworkAppender, BufferedAppenderSendsTheNewestEventsWhenItEnds)
{
    const CRawSocket service = CRawSocket::Bound(SOCK_DGRAM);
    std::vector<std::string> sent;
    {
        CNetworkAppender appender("x", true);
        appender.SetLayout(new CRecordingLayout(sent));
        ASSERT_EQ(appender.Initialize(nullptr, Loopback, service.Port(), false, false), 0);
        for (UNUM32 index = 0; index <= CNetworkAppender::MAX_LOG_EVENT_COUNT; ++index)
            appender.DoAppend(Event(std::to_string(index)));
        EXPECT_TRUE(sent.empty());
    }

    EXPECT_EQ(service.Recv(100), WireBytes("#17 #2051 #0 [1] '1'"));
    EXPECT_EQ(service.Recv(100), WireBytes("#17 #2051 #1 [1] '2'"));
    EXPECT_EQ(sent.size(), 40000u);
    EXPECT_EQ(sent.back(), "40000");
}
