/*
 * Stores data on the device in chunks, reads it back, and checks the statuses and events that this
 * produces. Store starts a transfer and leaves its handle in m_access; Follow then uses that
 * handle to collect statuses until the transfer has no more to give. Faults scripted on the
 * device's traffic break or hold single chunks, which shows how a transfer ends when its
 * connection goes away.
 */
#include "common/core/FormatText.h"
#include "platform/Platform.h"
#include "tests/system/runtime/RuntimeFixture.h"

#include <future>
#include <random>

using testing::ElementsAre;

namespace
{

constexpr UNUM32 Chunk = 0x200000;
constexpr UNUM32 StoreRequest = CSerialize::SID_STORE_HOST_INFO_ITEM_SEND;

class RuntimeClientInfo : public ConnectedRuntime
{
protected:
    RuntimeClientInfo()
    {
        // The generator has its default seed, so the block is the same in each run. The shift
        // drops the low bits before the value is cut to a byte.
        std::generate(m_block.begin(), m_block.end(),
                      [random = std::minstd_rand()]() mutable { return random() >> 8; });
    }

    // The transfers use the blocks until then.
    void TearDown() override { RT(Destruct)(); }

    UNUM32 Store()
    {
        return RT(StoreClientInfo)(m_hVCI, "block", QUV_RT_LOCATION_PRIMARY, m_uiSize, m_block.data(),
                                   QUV_RT_STORE_REPLACE, &m_access);
    }

    /// Collects the statuses of the latest transfer to its end, each as "state chunks-done/total error".
    std::vector<std::string> Follow()
    {
        std::vector<std::string> steps;
        // Each successful call yields one status, and an empty queue only means that the next one
        // is not there yet, so both keep the wait going. Another error ends it, as the transfer is
        // then over or its handle unknown.
        WaitUntil([&] {
            QUV_RT_CLIENT_ACCESS_ITEM status{};
            const UNUM32 result = RT(GetClientAccessStatus)(m_hVCI, m_access.hTransfer, &status);
            if (result != 0)
                return result != QUV_RT_ERR_STATUS_QUEUE_EMPTY;
            steps.push_back(
                FormatText("%u %u/%u %X", status.uiState, status.uiChunksDone, status.uiChunksTotal, status.uiError));
            return false;
        });
        return steps;
    }

    // Declared before the two vectors, which take their length from it. 2 * 0x200000 + 5 is
    // 4194309 bytes: two full chunks and a third of 5 bytes.
    const UNUM32 m_uiSize = 2 * Chunk + 5;
    std::vector<UNUM8> m_block = std::vector<UNUM8>(m_uiSize);
    std::vector<UNUM8> m_readBack = std::vector<UNUM8>(m_uiSize);
    QUV_RT_CLIENT_ACCESS_ITEM m_access{};
};

TEST_F(RuntimeClientInfo, SeveralChunksAreStoredAndReadBackWithTheirEvents)
{
    ASSERT_OK(Listen(m_hVCI, QUV_RT_CLIENT_INFO_EVT, m_listener));
    ASSERT_OK(Store());
    EXPECT_EQ(m_access.uiState, QUV_RT_TRANSFER_QUEUED);
    ASSERT_THAT(Follow(), ElementsAre("2 1/3 0", "2 2/3 0", "3 3/3 0"));
    // The primary location is index 0 on the device and is read back below as location 1.
    EXPECT_TRUE(m_device.configuration.GetHostInfo(0, "block") == m_block);

    // One byte too few: the call is refused, but sets size to the length that is needed.
    UNUM32 size = m_uiSize - 1;
    EXPECT_EQ(RT(GetClientInfo)(m_hVCI, "block", 1, &size, nullptr, &m_access), QUV_RT_ERR_INSUFFICIENT_BUFFER_SIZE);
    ASSERT_EQ(size, m_uiSize);
    ASSERT_OK(RT(GetClientInfo)(m_hVCI, "block", 1, &size, m_readBack.data(), &m_access));
    ASSERT_THAT(Follow(), ElementsAre("2 1/3 0", "2 2/3 0", "3 3/3 0"));
    EXPECT_TRUE(m_readBack == m_block);

    // Three chunks stored and three read back make six events.
    EXPECT_EQ(m_listener.Await(6), std::vector<Event>(6, {m_hVCI, QUV_RT_CLIENT_INFO_EVT, 1}));
}

TEST_F(RuntimeClientInfo, FilesAreStoredListedReadBackAndDeleted)
{
    WriteDeviceFile("/tmp/from/note", "twelve bytes");
    MakeDeviceDirectory("/tmp/to");
    // The second pass appends to the first, so the 12 bytes become the 24 that the list reports.
    for (const UNUM32 option : {QUV_RT_STORE_REPLACE, QUV_RT_STORE_APPEND})
    {
        ASSERT_OK(
            RT(StoreClientInfoFile)(m_hVCI, "note", 2, platform::DevicePath("/tmp/from").c_str(), option, &m_access));
        ASSERT_THAT(Follow(), ElementsAre("3 1/1 0"));
    }

    auto list = FetchList<QUV_RT_CLIENT_INFO_LIST>(
        sizeof(QUV_RT_CLIENT_INFO_LIST) + 264, true,
        [&](UNUM32* size, QUV_RT_CLIENT_INFO_LIST* buffer) { return RT(GetClientInfoList)(m_hVCI, size, buffer); });
    ASSERT_EQ(list->uiCount, 1u);
    EXPECT_THAT(list->pItems[0], testing::FieldsAre(2, testing::StrEq("note"), 24));

    ASSERT_OK(RT(GetClientInfoFile)(m_hVCI, "note", 2, platform::DevicePath("/tmp/to").c_str(), &m_access));
    ASSERT_THAT(Follow(), ElementsAre("3 1/1 0"));
    EXPECT_EQ(ReadDeviceFile("/tmp/to/note"), "twelve bytestwelve bytes");

    ASSERT_OK(RT(DeleteClientInfo)(m_hVCI, "note", 2));
    EXPECT_FALSE(m_device.configuration.GetHostInfo(1, "note"));
}

TEST_F(RuntimeClientInfo, BlockLargerThanTheSpaceIsRefused)
{
    m_device.configuration.SetHostInfoStats({m_uiSize, 2, m_uiSize - 1, 4});
    QUV_RT_CLIENT_SPACE space{};
    ASSERT_OK(RT(GetAvailableClientSpace)(m_hVCI, &space));
    EXPECT_THAT(space.uiValues, ElementsAre(m_uiSize, 2, m_uiSize - 1, 4));
    EXPECT_EQ(Store(), QUV_RT_ERR_INSUFFICIENT_SPACE);
}

TEST_F(RuntimeClientInfo, TransferThatLosesItsConnectionEndsAsFailed)
{
    m_device.traffic.Script(StoreRequest, standin::Fault::Result(0));
    // Scripted faults are used up in order: the first chunk succeeds and the second loses its
    // connection. The final status reads 2/3, so the chunk that failed is counted too.
    m_device.traffic.Script(StoreRequest, standin::Fault::Close());
    ASSERT_OK(Store());
    EXPECT_THAT(Follow(), ElementsAre("2 1/3 0", "4 2/3 5000200E"));
}

TEST_F(RuntimeClientInfo, DisconnectWaitsForTheChunkAndSendsNoFurtherOne)
{
    m_device.traffic.Script(StoreRequest, standin::Fault::Hold());
    ASSERT_OK(Store());
    // The first chunk is now held at the device, so the disconnect is sure to meet a running
    // transfer.
    ASSERT_TRUE(m_device.traffic.WaitFor(StoreRequest));

    auto disconnect = std::async(std::launch::async, RT(Disconnect), m_hVCI);
    EXPECT_TRUE(m_device.traffic.WaitFor(CSerialize::SID_SESSION_STOP_SEND));
    EXPECT_EQ(RT(GetClientAccessStatus)(m_hVCI, m_access.hTransfer, &m_access), QUV_RT_ERR_NOT_CONNECTED);
    m_device.traffic.Release();
    EXPECT_OK(disconnect.get());
    // Two of the three chunks were still to come when the hold ended, and neither was sent.
    EXPECT_EQ(m_device.traffic.Count(StoreRequest), 1u);

    ASSERT_OK(Connect());
    EXPECT_EQ(RT(GetClientAccessStatus)(m_hVCI, m_access.hTransfer, &m_access), QUV_RT_ERR_INVALID_ARGUMENT);
}

} // namespace
