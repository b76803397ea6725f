#include "platform/Platform.h"
#include "tests/mirv-rt/DeviceFixture.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/FileLimits.h"
#include "tests/support/UntrustedFiles.h"
#include "tests/support/Waiting.h"

#include <boost/filesystem/operations.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <sys/stat.h>

using standin::Bytes;
using standin::Fault;
using testing::Each;
using testing::Pair;

namespace
{

constexpr UNUM32 Chunk = 0x200000;
constexpr UNUM32 CutOff = 0x50002006;
constexpr UNUM32 Store = CSerialize::SID_STORE_HOST_INFO_ITEM_SEND;
constexpr UNUM32 Fetch = CSerialize::SID_GET_HOST_INFO_ITEM_SEND;
constexpr UNUM32 List = CSerialize::SID_GET_HOST_INFO_LIST_SEND;

/// State, result, chunks done and chunks total of each status.
using Course = std::vector<Numbers>;

/// Differs from chunk to chunk.
Bytes Pattern(UNUM32 size)
{
    Bytes bytes(size);
    UNUM8* const data = bytes.data();
    for (UNUM32 index = 0; index < size; ++index)
        data[index] = static_cast<UNUM8>(index % 251);
    return bytes;
}

std::string AsText(const Bytes& bytes)
{
    return {bytes.begin(), bytes.end()};
}

/// A reply that announces `size` bytes, and carries them if they are given.
Fault ItemReply(UNUM32 size, const char* bytes)
{
    CGetHostInfoItem_Recv reply;
    reply.m_item = CHostInfoItem("item", size, reinterpret_cast<const UNUM8*>(bytes));
    reply.m_item.SetDataOmitted(bytes == nullptr);
    return Fault::Reply(reply);
}

/// Holds the thread that raises the first progress event until `Release`; lets every other event pass.
class CHeldProgress : public IEvent
{
public:
    int OnEvent(unsigned int type, unsigned int subType) override
    {
        if (type == QUV_RT_CLIENT_INFO_EVT && subType == QUV_RT_CLIENT_INFO_EVT_PROGRESS && !m_bHeld.exchange(true))
            WaitUntil([this] { return m_bReleased.load(); }, 3 * TestDeadline);
        return 0;
    }
    int OnData(CSerialize*) override { return 0; }

    bool WaitForHold() const
    {
        return WaitUntil([this] { return m_bHeld.load(); });
    }
    void Release() { m_bReleased = true; }

private:
    std::atomic<bool> m_bHeld{false};
    std::atomic<bool> m_bReleased{false};
};

class ClientInfo : public CConnectedDevice
{
protected:
    ClientInfo() { MakeDeviceDirectory("/files"); }

    /// Collects the statuses of a transfer up to its last.
    Course Follow(UNUM32 handle)
    {
        Course course;
        EXPECT_TRUE(WaitUntil(
            [&] {
                QUV_RT_CLIENT_ACCESS_ITEM status{};
                if (m_manager.GetClientAccessStatus(handle, status) != 0)
                    return false;
                EXPECT_EQ(status.hTransfer, handle);
                course.push_back({status.uiState, status.uiError, status.uiChunksDone, status.uiChunksTotal});
                return status.uiState != QUV_RT_TRANSFER_IN_PROGRESS;
            },
            3 * TestDeadline));
        return course;
    }

    /// For the result of a call that was given `m_status`.
    Course Finish(int queued)
    {
        EXPECT_EQ(queued, 0);
        return queued == 0 ? Follow(m_status.hTransfer) : Course{};
    }

    int StoreBytes(Bytes& data, UNUM32 location = 1, UNUM32 mode = 1)
    {
        return m_manager.StoreClientInfo("item", location, static_cast<UNUM32>(data.size()), data.data(), mode,
                                         m_status);
    }
    int ReadBytes(Bytes& buffer)
    {
        auto size = static_cast<UNUM32>(buffer.size());
        return m_manager.GetClientInfo("item", 1, size, buffer.data(), m_status);
    }
    int StoreFile(const char* name = "item")
    {
        return m_manager.StoreClientInfoFile(name, 1, m_strDirectory.c_str(), 1, m_status);
    }
    int ReadFile(const char* name = "item")
    {
        return m_manager.GetClientInfo(name, 1, m_strDirectory.c_str(), m_status);
    }

    standin::CConfigurationService& m_store = m_device.configuration;
    const std::string m_strDirectory = platform::DevicePath("/files");
    QUV_RT_CLIENT_ACCESS_ITEM m_status{};
};

} // namespace

TEST_F(ClientInfo, ABufferOfSeveralChunksIsStoredAndReadBackWithItsProgress)
{
    m_store.SetHostInfo(0, "item", {1, 2, 3});
    Bytes data = Pattern(Chunk + 1);
    ASSERT_EQ(StoreBytes(data), 0);
    EXPECT_EQ((Numbers{m_status.uiState, m_status.uiChunksDone, m_status.uiChunksTotal}), (Numbers{1, 0, 2}));
    EXPECT_EQ(Follow(m_status.hTransfer), (Course{{2, 0, 1, 2}, {3, 0, 2, 2}}));
    EXPECT_TRUE(m_store.GetHostInfo(0, "item") == data);
    EXPECT_EQ(m_manager.GetClientAccessStatus(m_status.hTransfer, m_status), InvalidArgument);

    Bytes buffer(data.size());
    EXPECT_EQ(Finish(ReadBytes(buffer)), (Course{{2, 0, 1, 2}, {3, 0, 2, 2}}));
    EXPECT_TRUE(buffer == data);
    EXPECT_THAT(m_events.Take(), testing::AllOf(testing::SizeIs(4), Each(Pair(0x200, 1))));
}

TEST_F(ClientInfo, FilesTravelByteForByte)
{
    const std::pair<UNUM32, Course> cases[] = {
        {2 * Chunk + 5, {{2, 0, 1, 3}, {2, 0, 2, 3}, {3, 0, 3, 3}}}, {Chunk, {{3, 0, 1, 1}}}, {0, {{3, 0, 1, 0}}}};
    for (const auto& [size, course] : cases)
    {
        const Bytes data = Pattern(size);
        WriteDeviceFile("/files/item", AsText(data));
        EXPECT_EQ(Finish(StoreFile()), course);
        EXPECT_TRUE(m_store.GetHostInfo(0, "item") == data) << size;

        WriteDeviceFile("/files/item", "to be replaced");
        EXPECT_EQ(Finish(ReadFile()), course);
        EXPECT_TRUE(ReadDeviceFile("/files/item") == AsText(data)) << size;
    }
}

TEST_F(ClientInfo, AReadAsksForItsSizeAndARoomyBufferReadsOnToTheEnd)
{
    m_store.SetHostInfo(0, "item", {1, 2, 3});
    m_store.SetHostInfo(1, "other", {4});
    UNUM32 size = 2;
    EXPECT_EQ(m_manager.GetClientInfo("other", 1, size, nullptr, m_status), InvalidArgument);
    EXPECT_EQ(ReadFile("other"), InvalidArgument);
    EXPECT_EQ(m_manager.GetClientInfo("item", 1, size, nullptr, m_status), BufferTooSmall);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(m_manager.GetClientInfo("item", 1, size, nullptr, m_status), InvalidArgument);

    Bytes buffer(5, 9);
    size = 5;
    EXPECT_EQ(Finish(m_manager.GetClientInfo("item", 1, size, buffer.data(), m_status)),
              (Course{{2, 0, 1, 1}, {3, 0, 2, 1}}));
    EXPECT_EQ(buffer, (Bytes{1, 2, 3, 9, 9}));
    EXPECT_EQ(size, 5u);
}

TEST_F(ClientInfo, ARefusedTransferUsesNoHandleAndHandlesSkipZero)
{
    CDeviceMgr::m_hClientInfo = 0xFFFFFFFF;
    Bytes data = {1, 2, 3};
    for (const auto& stats : {std::array<UNUM32, 4>{2, 9, 9, 9}, {9, 9, 2, 9}})
    {
        m_store.SetHostInfoStats(stats);
        EXPECT_EQ(StoreBytes(data), 0x5000A001);
    }
    m_traffic.Script(CSerialize::SID_GET_HOST_INFO_STATS_SEND, Fault::Result(77));
    EXPECT_EQ(StoreBytes(data, 2), 77);

    WriteDeviceFile("/files/item", "precious");
    m_traffic.Script(List, Fault::Result(78), 2);
    EXPECT_EQ(ReadFile(), 78);
    EXPECT_EQ(ReadBytes(data), 78);

    EXPECT_EQ(Finish(StoreBytes(data, 2)), (Course{{3, 0, 1, 1}}));
    EXPECT_EQ(m_status.hTransfer, 0xFFFFFFFF);
    EXPECT_EQ(Finish(StoreBytes(data, 2, 2)), (Course{{3, 0, 1, 1}}));
    EXPECT_EQ(m_status.hTransfer, 1u);
    EXPECT_EQ(m_store.GetHostInfo(1, "item"), (Bytes{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(ReadDeviceFile("/files/item"), "precious");
}

TEST_F(ClientInfo, OnlyRegularFilesInsideTheDirectoryAreTouched)
{
    WriteDeviceFile("/outside", "secret");
    MakeDeviceDirectory("/files/folder");
    boost::filesystem::resize_file(WriteDeviceFile("/files/huge"), 0x100000001);
    for (const char* name : {"../outside", "folder/../../outside", "folder", "huge", "missing"})
        EXPECT_EQ(StoreFile(name), InvalidArgument) << name;

    for (const char* name : {"../outside", "..", "a..b"})
        m_store.SetHostInfo(0, name, {1});
    EXPECT_EQ(ReadFile("../outside"), InvalidArgument);
    EXPECT_EQ(ReadFile(".."), InvalidArgument);
    EXPECT_EQ(m_manager.GetClientInfo("a..b", 1, (m_strDirectory + "/missing").c_str(), m_status), InvalidArgument);
    EXPECT_EQ(Finish(ReadFile("a..b")), (Course{{3, 0, 1, 1}}));
}

TEST_F(ClientInfo, AFileThatCannotBeReadOrWrittenInFullFailsItsTransferAlone)
{
    const Course failed = {{4, General, 1, 1}};
    m_store.SetHostInfo(0, "folder", {1});
    MakeDeviceDirectory("/files/folder");
    EXPECT_EQ(Finish(ReadFile("folder")), failed);

    // A file that cannot be written whole leaves what was at its name, here a link, as it was.
    WriteDeviceFile(LinkTarget, "kept");
    PlantLink("/files/full", LinkTarget);
    const std::string full = m_strDirectory + "/full";
    for (const UNUM32 size : {10, 100000})
    {
        m_store.SetHostInfo(0, "full", Pattern(size));
        {
            const CFileSizeLimit shortOfOneByte(size - 1);
            ASSERT_TRUE(shortOfOneByte.IsSet());
            EXPECT_EQ(Finish(ReadFile("full")), failed) << size;
            EXPECT_EQ(m_manager.GetClientInfo("full", full.c_str()), InvalidArgument) << size;
        }
        EXPECT_EQ(ReadDeviceFile("/files/full"), "kept") << size;
        EXPECT_EQ(ListDeviceDirectory("/files"), (std::vector<std::string>{"folder", "full"})) << size;
    }
    EXPECT_EQ(Finish(ReadFile("full")), (Course{{3, 0, 1, 1}}));
    EXPECT_TRUE(ReadDeviceFile("/files/full") == AsText(Pattern(100000)));
    EXPECT_EQ(ReadDeviceFile(LinkTarget), "kept");

    // A fifo is not a file to be replaced: it stays, and the transfer does not wait for a reader.
    m_store.SetHostInfo(0, "fifo", {1});
    const std::string fifo = m_strDirectory + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(Finish(ReadFile("fifo")), failed);
    EXPECT_EQ(m_manager.GetClientInfo("fifo", fifo.c_str()), InvalidArgument);
    struct stat status
    {
    };
    EXPECT_TRUE(lstat(fifo.c_str(), &status) == 0 && S_ISFIFO(status.st_mode));
    EXPECT_EQ(ListDeviceDirectory("/files"), (std::vector<std::string>{"fifo", "folder", "full"}));

    // The file shrinks between the call and the transfer.
    WriteDeviceFile("/files/item", "twelve bytes");
    m_traffic.Script(CSerialize::SID_GET_HOST_INFO_STATS_SEND, Fault::Hold());
    std::thread shrink([&] {
        m_traffic.WaitFor(CSerialize::SID_GET_HOST_INFO_STATS_SEND);
        WriteDeviceFile("/files/item", "short");
        m_traffic.Release();
    });
    EXPECT_EQ(Finish(StoreFile()), failed);
    shrink.join();
    EXPECT_EQ(m_store.GetHostInfo(0, "item"), std::nullopt);
    EXPECT_EQ(Finish(StoreFile()), (Course{{3, 0, 1, 1}}));
}

TEST_F(ClientInfo, AFileIsStoredOnlyWhereItLeadsToARegularFileOfThisUserOrRoot)
{
    std::vector<CUntrustedForm> forms = UntrustedFormsAndDevice();
    for (const CUntrustedForm& form : forms)
    {
        SCOPED_TRACE(form.name);
        RemoveDeviceEntry("/files/item");
        form.plant("/files/item", "planted");
        m_store.SetHostInfo(0, "item", {});
        if (!form.isReadByCaller)
        {
            EXPECT_EQ(StoreFile(), InvalidArgument);
            continue;
        }
        EXPECT_EQ(Finish(StoreFile()), (Course{{3, 0, 1, 1}}));
        EXPECT_EQ(AsText(m_store.GetHostInfo(0, "item").value_or(Bytes{})), "planted");
    }

    // The transfer opens the file again when it runs, and fails as it does for a file that has gone meanwhile.
    for (const CUntrustedForm& form : forms)
    {
        if (form.isReadByCaller)
            continue;
        SCOPED_TRACE(form.name);
        RemoveDeviceEntry("/files/item");
        WriteDeviceFile("/files/item", "planted");
        m_store.SetHostInfo(0, "item", {});
        m_traffic.ClearRequests();
        m_traffic.Script(CSerialize::SID_GET_HOST_INFO_STATS_SEND, Fault::Hold());
        std::thread replace([&] {
            m_traffic.WaitFor(CSerialize::SID_GET_HOST_INFO_STATS_SEND);
            RemoveDeviceEntry("/files/item");
            form.plant("/files/item", "planted");
            m_traffic.Release();
        });
        Course course;
        EXPECT_TRUE(ReturnsInTime("/files/item", [&] { course = Finish(StoreFile()); }));
        replace.join();
        EXPECT_EQ(course, (Course{{4, General, 1, 1}}));
        EXPECT_EQ(m_store.GetHostInfo(0, "item"), Bytes{});
    }
    RemoveDeviceEntry("/files/item");
}

TEST_F(ClientInfo, AFailedChunkEndsTheTransferWithItsCode)
{
    Bytes data = Pattern(2 * Chunk + 1);
    m_traffic.Script(Store, Fault::Delay({}));
    m_traffic.Script(Store, Fault::Result(77));
    EXPECT_EQ(Finish(StoreBytes(data)), (Course{{2, 0, 1, 3}, {4, 77, 2, 3}}));
    EXPECT_EQ(m_traffic.Count(Store), 2u);
}

TEST_F(ClientInfo, SizesInAReplyAreNotTrusted)
{
    m_store.SetHostInfo(0, "item", {1, 2, 3});
    const std::string path = WriteDeviceFile("/files/whole", "precious");
    Bytes buffer(3);
    UNUM32 size = 3;
    for (const Fault& reply : {ItemReply(0, ""), ItemReply(3, nullptr)})
    {
        m_traffic.Script(Fetch, reply, 4);
        EXPECT_EQ(Finish(ReadBytes(buffer)), (Course{{4, General, 1, 1}}));
        EXPECT_EQ(Finish(ReadFile()), (Course{{4, General, 1, 1}}));
        EXPECT_EQ(m_manager.GetClientInfo("item", size, buffer.data()), General);
        EXPECT_EQ(m_manager.GetClientInfo("item", path.c_str()), General);
        EXPECT_EQ(ReadDeviceFile("/files/whole"), "precious");
    }

    m_traffic.Script(Fetch, ItemReply(8, "abcdefgh"), 4);
    EXPECT_EQ(Finish(ReadBytes(buffer)), (Course{{3, 0, 1, 1}}));
    EXPECT_EQ(Finish(ReadFile()), (Course{{3, 0, 1, 1}}));
    EXPECT_EQ(m_manager.GetClientInfo("item", size, buffer.data()), 0);
    EXPECT_EQ(m_manager.GetClientInfo("item", path.c_str()), 0);
    EXPECT_EQ(AsText(buffer) + ReadDeviceFile("/files/item") + ReadDeviceFile("/files/whole"), "abcabcabc");
}

TEST_F(ClientInfo, ADisconnectFailsTheRunningTransferAndThoseThatWait)
{
    m_store.SetHostInfo(0, "kept", {1});
    WriteDeviceFile("/files/kept", "precious");

    // The first progress event keeps the thread in its first transfer, between two exchanges.
    CHeldProgress held;
    ASSERT_EQ(m_manager.Uninitialize(), 0);
    ASSERT_EQ(m_manager.Initialize(&held), 0);
    // However the test ends, the thread is let go and the manager forgets `held` before it is gone.
    const std::unique_ptr<void, std::function<void(void*)>> release(&held, [&](void*) {
        held.Release();
        m_manager.Uninitialize();
    });
    ASSERT_EQ(m_manager.ConnectToDevice(m_uiSerial, VCI_IF_LOCAL), 0);
    m_store.SetHostInfo(0, "running", Pattern(Chunk + 1));
    ASSERT_EQ(ReadFile("running"), 0);
    const UNUM32 running = m_status.hTransfer;
    ASSERT_TRUE(held.WaitForHold());
    m_traffic.ClearRequests();
    EXPECT_EQ(m_manager.CancelClientInfoItem(running), NotAvailable);

    // Each takes its handle under the device lock, and the read is seen asking for the list while it holds that lock,
    // so both handles belong to the connection that the disconnect ends. Both then wait for the thread to let the
    // event go before they are queued.
    Bytes data = {1};
    QUV_RT_CLIENT_ACCESS_ITEM waitingStore{};
    QUV_RT_CLIENT_ACCESS_ITEM waitingRead{};
    std::thread store([&] { EXPECT_EQ(m_manager.StoreClientInfo("item", 1, 1, data.data(), 1, waitingStore), 0); });
    EXPECT_TRUE(m_traffic.WaitFor(CSerialize::SID_GET_HOST_INFO_STATS_SEND));
    std::thread read([&] { EXPECT_EQ(m_manager.GetClientInfo("kept", 1, m_strDirectory.c_str(), waitingRead), 0); });
    EXPECT_TRUE(m_traffic.WaitFor(List));
    Reconnect();
    held.Release();
    store.join();
    read.join();

    EXPECT_EQ(Follow(running), (Course{{2, 0, 1, 2}, {4, CutOff, 2, 2}}));
    EXPECT_EQ(Follow(waitingStore.hTransfer), (Course{{4, CutOff, 1, 1}}));
    EXPECT_EQ(Follow(waitingRead.hTransfer), (Course{{4, CutOff, 1, 1}}));
    EXPECT_EQ(m_traffic.Count(Fetch) + m_traffic.Count(Store), 0u);
    EXPECT_EQ(ReadDeviceFile("/files/kept"), "precious");
    EXPECT_EQ(ListDeviceDirectory("/files"), (std::vector<std::string>{"kept"}));
}

TEST_F(ClientInfo, UninitialisingStopsAStoreAfterTheChunkThatIsOnItsWay)
{
    Bytes data = Pattern(Chunk + 1);
    m_traffic.Script(Store, Fault::Hold());
    ASSERT_EQ(StoreBytes(data), 0);
    ASSERT_TRUE(m_traffic.WaitFor(Store));
    // Nothing is reported before the first chunk has been stored.
    QUV_RT_CLIENT_ACCESS_ITEM status{};
    EXPECT_EQ(m_manager.GetClientAccessStatus(m_status.hTransfer, status), QueueEmpty);

    std::thread release([&] {
        m_traffic.WaitFor(CSerialize::SID_SESSION_STOP_SEND);
        m_traffic.Release();
    });
    EXPECT_EQ(m_manager.Uninitialize(), 0);
    release.join();
    EXPECT_EQ(m_traffic.Count(Store), 1u);
}

TEST_F(ClientInfo, TransfersRunAgainAfterANewInitialisation)
{
    ASSERT_EQ(m_manager.Uninitialize(), 0);
    SetUp();
    Bytes data = {1};
    EXPECT_EQ(Finish(StoreBytes(data)), (Course{{3, 0, 1, 1}}));
}

TEST_F(ClientInfo, ListDeleteSpaceAndWholeReads)
{
    UNUM32 size = 0;
    ASSERT_EQ(m_manager.GetClientInfoList(size, nullptr), BufferTooSmall);
    EXPECT_EQ(m_manager.GetClientInfoList(size, nullptr), InvalidArgument);
    CListBuffer<QUV_RT_CLIENT_INFO_LIST> empty(size);
    ASSERT_EQ(m_manager.GetClientInfoList(size, empty.Get()), 0);
    EXPECT_TRUE(empty->uiCount == 0 && empty->pItems == nullptr);

    m_store.SetHostInfo(0, std::string(300, 'n'), {1, 2});
    m_store.SetHostInfo(1, "item", {7, 8, 9});
    constexpr UNUM32 Needed = sizeof(QUV_RT_CLIENT_INFO_LIST) + 2 * 264;
    CListBuffer<QUV_RT_CLIENT_INFO_LIST> list(Needed);
    size = Needed + 100;
    ASSERT_EQ(m_manager.GetClientInfoList(size, list.Get()), 0);
    const QUV_RT_CLIENT_INFO_ITEM* const items = list->pItems;
    EXPECT_EQ(
        (Numbers{size, list->uiCount, items[0].uiLocation, items[0].uiSize, items[1].uiLocation, items[1].uiSize}),
        (Numbers{Needed, 2, 1, 2, 2, 3}));
    EXPECT_EQ(items[0].szName, std::string(255, 'n'));

    Bytes buffer(3);
    size = 2;
    EXPECT_EQ(m_manager.GetClientInfo("item", size, buffer.data()), BufferTooSmall);
    EXPECT_EQ(m_manager.GetClientInfo("item", size, buffer.data()), 0);
    EXPECT_EQ(buffer, (Bytes{7, 8, 9}));
    EXPECT_EQ(m_manager.GetClientInfo("item", (m_strDirectory + "/missing").c_str()), InvalidArgument);

    EXPECT_EQ(m_manager.DeleteClientInfo("item", 1), standin::CConfigurationService::NoSuchItem);
    EXPECT_EQ(m_manager.DeleteClientInfo("item", 2), 0);
    EXPECT_EQ(m_store.GetHostInfo(1, "item"), std::nullopt);

    QUV_RT_CLIENT_SPACE space{};
    m_store.SetHostInfoStats({4, 3, 2, 1});
    EXPECT_EQ(m_manager.GetAvailableClientSpace(space), 0);
    EXPECT_THAT(space.uiValues, testing::ElementsAre(4, 3, 2, 1));
}
