#include "common/net/IFMonitor.h"

#include "tests/support/Collector.h"
#include "tests/support/OwnNetwork.h"
#include "tests/support/Resources.h"
#include "tests/support/Waiting.h"

#include <gmock/gmock.h>

#include <atomic>
#include <functional>

using testing::ElementsAre;

namespace
{
constexpr UNUM32 AdapterError = 0x50002007;

std::vector<std::string> Describe(const CIFList& list)
{
    std::vector<std::string> lines;
    for (unsigned int index = 0; index < list.GetNumberOfIFs(); ++index)
    {
        const char* address = nullptr;
        CIFList::CIF entry;
        list.GetAddr(index, address);
        list.GetIF(address, entry);
        lines.push_back(std::to_string(entry.m_eIF) + " " + entry.m_strAddr + " " + entry.m_strMask + " " +
                        entry.m_strBroadcast + " " + entry.m_strHWAddr);
    }
    return lines;
}

CIFMonitor::InterfaceSource UsbAt(const char* address, UNUM32 result = 0)
{
    return [=](CIFList& list) {
        list.AddIF(address, "255.255.255.0", "", VCI_IF_USB, "", "");
        return result;
    };
}

class IFMonitor : public testing::Test, public IRuntimeNotify
{
protected:
    int OnEvent(unsigned int event, unsigned int subEvent) override
    {
        EXPECT_EQ(event, 0x100u);
        EXPECT_EQ(subEvent, 5u);
        CIFList list;
        m_monitor.GetAddressList(list);
        const char* usb = "no USB";
        list.GetAddr(VCI_IF_USB, usb);
        if (m_duringNotice)
            std::exchange(m_duringNotice, nullptr)();
        return Note(usb);
    }

    int OnError(unsigned int code, unsigned int) override
    {
        return Note(code == AdapterError ? "error" : "other error");
    }

    int Note(const std::string& notice)
    {
        m_notices.Add(notice);
        return 0;
    }

    /// Waits for `count` notices and takes all there are.
    std::vector<std::string> Notices(std::size_t count) { return m_notices.Take(count); }

    /// Returns once the monitor has read from `source`.
    void Refresh(const CIFMonitor::InterfaceSource& source)
    {
        const auto asked = std::make_shared<std::atomic<bool>>(false);
        m_monitor.SetInterfaceSource([=](CIFList& list) {
            *asked = true;
            return source(list);
        });
        EXPECT_TRUE(WaitUntil([&] { return asked->load(); }));
    }

    void TearDown() override { m_monitor.Uninitialize(); }

    CIFMonitor& m_monitor = *CIFMonitor::GetIFMonitor();
    CIFList m_list;
    std::function<void()> m_duringNotice;
    CCollector<std::string> m_notices;
};
} // namespace

TEST_F(IFMonitor, ListsTheKernelsKnownInterfacesAndHearsOfChangesAlsoAfterARestart)
{
    if (!RunIp("link add eth0 address 02:00:0a:0b:0c:ff type veth peer name usb0"))
        GTEST_SKIP() << "needs a network namespace with virtual interfaces";
    for (const char* command :
         {"address add 192.0.2.9/25 dev eth0", "address add 198.51.100.1/24 dev eth0 label eth0:1",
          "link add eth1 type veth peer name wlan0", "address add 203.0.113.1/24 dev eth1",
          "address add 203.0.113.2/24 dev wlan0", "link set eth1 up", "link set eth0 up"})
        ASSERT_TRUE(RunIp(command));

    ASSERT_EQ(m_monitor.Initialize(), 0u);
    ASSERT_EQ(m_monitor.Uninitialize(), 0u);
    ASSERT_EQ(m_monitor.Register(this, m_list), 0u);
    EXPECT_THAT(Describe(m_list), ElementsAre("8 127.0.0.1 255.0.0.0 127.255.255.255 00:00:00:00:00:00",
                                              "1 192.0.2.9 255.255.255.128 192.0.2.127 02:00:0A:0B:0C:FF"));

    // The link message comes first, and is larger than a kilobyte.
    ASSERT_TRUE(RunIp("link set usb0 up"));
    ASSERT_TRUE(RunIp("address add 192.0.2.200/30 dev usb0"));
    EXPECT_THAT(Notices(1), ElementsAre("192.0.2.200"));
    ASSERT_TRUE(RunIp("link set usb0 down"));
    EXPECT_THAT(Notices(1), ElementsAre("no USB"));
}

TEST_F(IFMonitor, TellsEachChangeAndEachErrorOnce)
{
    m_monitor.SetInterfaceSource(UsbAt("10.0.0.1"));
    ASSERT_EQ(m_monitor.Register(this, m_list), 0u);

    Refresh(UsbAt("10.0.0.1"));
    Refresh(UsbAt("10.0.0.2", IFMonitorError::Failed));
    Refresh(UsbAt("10.0.0.1", AdapterError));
    Refresh(UsbAt("10.0.0.1", AdapterError));
    Refresh(UsbAt("10.0.0.1"));
    EXPECT_THAT(Notices(2), ElementsAre("error", "10.0.0.1"));
}

TEST_F(IFMonitor, ChangeDuringANoticeIsNotLost)
{
    m_duringNotice = [this] { m_monitor.SetInterfaceSource(UsbAt("10.0.0.2")); };
    ASSERT_EQ(m_monitor.Register(this, m_list), 0u);
    m_monitor.SetInterfaceSource(UsbAt("10.0.0.1"));
    EXPECT_THAT(Notices(2), ElementsAre("10.0.0.1", "10.0.0.2"));
}

TEST_F(IFMonitor, EachRegistrationCounts)
{
    EXPECT_EQ(m_monitor.Register(nullptr, m_list), IFMonitorError::NullListener);
    EXPECT_EQ(m_monitor.UnRegister(this), IFMonitorError::Failed);
    m_monitor.Register(this, m_list);
    m_monitor.Register(this, m_list);
    m_monitor.SetInterfaceSource(UsbAt("10.0.0.1"));
    EXPECT_THAT(Notices(2), ElementsAre("10.0.0.1", "10.0.0.1"));

    EXPECT_EQ(m_monitor.UnRegister(this), 0u);
    m_monitor.SetInterfaceSource(UsbAt("10.0.0.2"));
    EXPECT_THAT(Notices(1), ElementsAre("10.0.0.2"));
    m_monitor.Uninitialize();
    EXPECT_THAT(Notices(0), ElementsAre());
    EXPECT_EQ(m_monitor.UnRegister(this), IFMonitorError::Failed);
}

TEST_F(IFMonitor, AnswersAddressQuestions)
{
    m_monitor.SetInterfaceSource(UsbAt("10.0.0.1"));
    const char* text = nullptr;
    VCI_IF_TYPE type = VCI_IF_BLUETOOTH;
    std::string local;

    EXPECT_TRUE(m_monitor.IsAddressOnSubnet("127.0.0.1", type, local));
    EXPECT_EQ(std::pair(type, local), std::pair(VCI_IF_BLUETOOTH, std::string("127.0.0.1")));
    EXPECT_TRUE(m_monitor.IsAddressOnSubnet("10.0.0.77", type, local));
    EXPECT_EQ(std::pair(type, local), std::pair(VCI_IF_USB, std::string("10.0.0.1")));
    EXPECT_FALSE(m_monitor.IsAddressOnSubnet("10.0.1.77", type, local));

    EXPECT_TRUE(m_monitor.IsSubnetActive("10.0.0.0"));
    EXPECT_FALSE(m_monitor.IsSubnetActive("10.0.0.1"));
    EXPECT_EQ(m_monitor.GetIFType("10.0.0.1", type), 0u);
    EXPECT_EQ(m_monitor.GetIFType("10.0.0.2", type), IFMonitorError::Failed);
    EXPECT_EQ(m_monitor.GetIFAddr(VCI_IF_WIRELESS, text), IFMonitorError::Failed);
    EXPECT_EQ(m_monitor.GetIFAddr(VCI_IF_USB, text), 0u);
    EXPECT_STREQ(text, "10.0.0.1");
    EXPECT_EQ(m_monitor.GetIFMask(VCI_IF_USB, text), 0u);
    EXPECT_STREQ(text, "255.255.255.0");
}

TEST_F(IFMonitor, FailedStartsAndHastyStopsLeaveNothingBehind)
{
    const CResourceCheck resources;

    m_monitor.SetInterfaceSource(UsbAt("10.0.0.1", IFMonitorError::Failed));
    EXPECT_EQ(m_monitor.Register(this, m_list), IFMonitorError::Failed);
    EXPECT_EQ(m_list.GetNumberOfIFs(), 0u);
    EXPECT_EQ(m_monitor.Initialize(), IFMonitorError::Failed);
    EXPECT_EQ(m_monitor.Uninitialize(), IFMonitorError::Failed);
    EXPECT_TRUE(resources.NothingLeft());

    m_monitor.SetInterfaceSource(nullptr);
    for (int round = 0; round < 100; ++round)
    {
        ASSERT_EQ(m_monitor.Initialize(), 0u);
        ASSERT_EQ(m_monitor.Uninitialize(), 0u);
    }
    EXPECT_EQ(m_monitor.Uninitialize(), IFMonitorError::Failed);
    EXPECT_TRUE(resources.NothingLeft());
}

TEST(IFMonitorDeathTest, ProgramMayExitWhileTheMonitorRuns)
{
    EXPECT_EXIT(std::exit(static_cast<int>(CIFMonitor::GetIFMonitor()->Initialize())), testing::ExitedWithCode(0), "");
}

TEST(Netlink, ListenerGoesOnAfterMessagesWereLost)
{
    rtnl_handle handle;
    ASSERT_EQ(rtnl_open(handle, 0), 0);

    // Far more acknowledgements than the socket has room for.
    const nlmsghdr request{sizeof request, NLMSG_NOOP, NLM_F_ACK, 0, 0};
    for (int count = 0; count < 2000; ++count)
        rtnl_send(handle, &request, sizeof request);

    const rtnl_filter_t endAfterLoss = [](const sockaddr_nl*, const nlmsghdr* message, void* lost) {
        const bool lostBefore = std::exchange(*static_cast<bool*>(lost), message->nlmsg_type == NLMSG_OVERRUN);
        return lostBefore ? -77 : 0;
    };
    bool lost = false;
    EXPECT_EQ(rtnl_listen(handle, endAfterLoss, &lost), -77);
}
