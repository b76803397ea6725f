// What the built library cannot show, since discovery only ever reports one VCI there: several VCIs, other interfaces
// and other states. They arrive here as the identification service would push them.
#include "mirv-rt/manager/VCIManager.h"
#include "common/services/IdentClient.h"
#include "common/status/IdentStatusRecords.h"
#include "common/status/VCIInfo.h"
#include "mirv-rt/module/VCIModule.h"
#include "standin/StandIn.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/Feed.h"
#include "tests/support/WireCase.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{

constexpr UNUM32 None = VCI_HANDLE_UNDEF;
constexpr UNUM32 EthernetAndUsb = VCI_IF_ETHERNET | VCI_IF_USB;

class VCIManager : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(m_manager.Construct(nullptr), 0u); }
    void TearDown() override { m_manager.Destruct(); }

    /// Every interface leads to the stand-in.
    CVCIStatus Status(UNUM32 serialNumber, UNUM32 interfaces, UNUM32 state = VCI_MODULE_STATE_READY) const
    {
        CVCIStatus status;
        status.m_uiSerialNumber = serialNumber;
        status.m_eModuleState = static_cast<VCI_MODULE_STATE>(state);
        status.m_uiModuleType = m_device.settings.moduleType;
        status.m_uiDetectedIFs = interfaces;
        for (const VCI_IF_TYPE type : {VCI_IF_ETHERNET, VCI_IF_USB})
            if ((interfaces & type) != 0)
                status.AddAddr(type, "127.0.0.1");
        return status;
    }

    void Report(const std::vector<CVCIStatus>& statuses)
    {
        CIdentEvent_Send event(QUV_RT_SYS_EVT, QUV_RT_SYS_EVT_DEVICE_STATE);
        for (const CVCIStatus& status : statuses)
            event.m_statusMap[status.m_uiSerialNumber] = status;
        ASSERT_EQ(Feed(*CIdentClient::GetIdentClient(), Written(event)), 0);
        m_manager.OnMirvRtEvent(nullptr, QUV_RT_SYS_EVT, QUV_RT_SYS_EVT_DEVICE_STATE, QUV_RT_SYSTEM_HANDLE, nullptr);
    }

    /// What each handle from the first of the test to its `last` stands for, as "serial number/interface".
    std::vector<std::string> Handles(UNUM32 last)
    {
        std::vector<std::string> meanings;
        for (UNUM32 handle = m_uiBefore + 1; handle <= m_uiBefore + last; ++handle)
        {
            const CVCIInfo* const info = m_manager.GetVCIInfo(handle);
            meanings.push_back(info ? std::to_string(info->GetSerialNumber()) + "/" +
                                          std::to_string(info->GetConnectionType(handle))
                                    : "-");
        }
        return meanings;
    }

    template <typename TList>
    TList* Buffer()
    {
        m_uiSize = static_cast<UNUM32>(m_buffer.size());
        return reinterpret_cast<TList*>(m_buffer.data());
    }

    standin::CStandIn m_device{{3, 42}};
    /// Handles are numbered for the whole process, so the test counts its own from the last one drawn before it.
    const UNUM32 m_uiBefore = CVCIModule::GetNewVCIHandle();
    CVCIManager& m_manager = *CVCIManager::GetVCIManager();
    std::vector<UNUM8> m_buffer = std::vector<UNUM8>(8192, 0xAA);
    UNUM32 m_uiSize = 0;
};

TEST_F(VCIManager, HandleLastsWhileItsInterfaceIsReported)
{
    EXPECT_THAT(Handles(2), ElementsAre("42/8", "-"));
    Report({Status(30, VCI_IF_BLUETOOTH), Status(10, EthernetAndUsb | VCI_IF_WIRELESS)});
    EXPECT_THAT(Handles(5), ElementsAre("-", "10/1", "10/4", "10/2", "30/16"));
    EXPECT_EQ(m_manager.GetHandleIfExists("127.0.0.1"), m_uiBefore + 2);
    EXPECT_EQ(m_manager.GetHandleIfExists("192.0.2.1"), None);
    EXPECT_EQ(m_manager.GetHandleIfExists(nullptr), None);
    UNUM32 handle = 0;
    EXPECT_EQ(m_manager.Connect(30, VCI_IF_BLUETOOTH, handle), QUV_RT_ERR_IF_NOT_FOUND);

    Report({Status(10, VCI_IF_USB)});
    Report({Status(10, EthernetAndUsb)});
    EXPECT_THAT(Handles(6), ElementsAre("-", "-", "-", "10/2", "-", "10/1"));
}

TEST_F(VCIManager, OpenModuleKeepsItsHandleUntilItsConnectionBreaks)
{
    Report({Status(42, EthernetAndUsb)});
    UNUM32 ethernet = 0;
    ASSERT_EQ(m_manager.Connect(42, VCI_IF_ETHERNET, ethernet), 0u);

    Report({Status(42, VCI_IF_USB)});
    EXPECT_THAT(Handles(3), ElementsAre("-", "42/1", "42/2"));
    Report({});
    EXPECT_THAT(Handles(3), ElementsAre("-", "42/1", "-"));
    EXPECT_EQ(m_manager.GetVCIInfo(ethernet)->GetModuleType(), 0u);
    Report({Status(42, EthernetAndUsb)});
    EXPECT_THAT(Handles(4), ElementsAre("-", "42/1", "-", "42/2"));

    UNUM32 usb = 0;
    ASSERT_EQ(m_manager.Connect(42, VCI_IF_USB, usb), 0u);
    Report({});
    m_manager.SetEventCallback(ethernet, QUV_RT_CON_MGT_EVT, nullptr, nullptr);
    m_manager.GetVCI(ethernet)->OnEvent(QUV_RT_CON_MGT_EVT, QUV_RT_CON_MGT_EVT_BROKEN_CONNECTION);
    EXPECT_THAT(Handles(4), ElementsAre("-", "-", "-", "42/2"));
    EXPECT_EQ(m_manager.PendantReprogram(ethernet), QUV_RT_ERR_NOT_CONNECTED);
    EXPECT_EQ(m_manager.PendantReprogram(usb), 0u);
}

TEST_F(VCIManager, ReportedStateIsListedAndGatesTheModule)
{
    const struct
    {
        UNUM32 reported, listedAndAtConnect, afterRebuild;
    } rows[] = {{1, 1, 1}, {2, 1, 3}, {3, 2, 2}, {4, 1, 3}, {5, 3, 3}, {6, 4, 4}, {7, 5, 5}, {9, 1, 3}};

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.reported);
        Report({Status(42, VCI_IF_USB, row.reported)});
        auto* const list = Buffer<QUV_RT_VCI_ITEM_LIST>();
        ASSERT_EQ(m_manager.GetModuleIds(m_uiSize, list), 0u);
        EXPECT_EQ(list->pItems[0].uiState, row.listedAndAtConnect);

        UNUM32 handle = 0;
        ASSERT_EQ(m_manager.Connect(42, VCI_IF_USB, handle), 0u);
        EXPECT_EQ(m_manager.GetVCI(handle)->GetModuleState(), row.listedAndAtConnect);
        ASSERT_EQ(m_manager.UpdateVCIInfos(), 0u);
        EXPECT_EQ(m_manager.GetVCI(handle)->GetModuleState(), row.afterRebuild);

        const bool ready = row.afterRebuild == QUV_RT_STATE_READY;
        QUV_RT_APP_STATUS status{};
        UNUM32 install = 0;
        EXPECT_EQ(m_manager.PendantReprogram(handle), ready ? QUV_RT_NO_ERROR : QUV_RT_ERR_API_NOT_AVAILABLE);
        EXPECT_EQ(m_manager.UpdateSystemFirmware(handle, status, install),
                  ready ? QUV_RT_ERR_FIRMWARE_UP_TO_DATE : QUV_RT_ERR_API_NOT_AVAILABLE);
        EXPECT_EQ(m_manager.GetVersionInformation(handle, 0, m_uiSize, Buffer<QUV_RT_VERSION_INFO>()), 0u);
        m_manager.Disconnect(handle);
    }
}

TEST_F(VCIManager, ListsHoldNoVciOrOneWithAddressesAndSessions)
{
    Report({});
    auto* const list = Buffer<QUV_RT_VCI_ITEM_LIST>();
    ASSERT_EQ(m_manager.GetModuleIds(m_uiSize, list), 0u);
    EXPECT_EQ(m_uiSize, sizeof *list);
    EXPECT_THAT(*list, testing::FieldsAre(0, nullptr));

    CVCIStatus status = Status(10, VCI_IF_USB);
    status.AddAddr(VCI_IF_ETHERNET, std::string(300, 'e').c_str());
    status.AddAddr(VCI_IF_WIRELESS, "wireless");
    status.AddAddr(VCI_IF_BLUETOOTH, "bluetooth");
    status.m_sessionList.AddSession(7, VCI_IF_USB, "", "noon", "tester", true);
    status.m_sessionList.AddSession(8, VCI_IF_NONE, "", "noon", "unreadable", true);
    status.m_sessionList.AddSession(9, VCI_IF_USB, "", "noon", "behind it", true);
    Report({status});

    auto* const info = Buffer<QUV_RT_VCI_INFO>();
    ASSERT_EQ(m_manager.GetModuleInfo(10, m_uiSize, info), 0u);
    EXPECT_EQ(m_uiSize, sizeof *info + 3 * 524);
    EXPECT_EQ(info->szEthernetAddress, std::string(255, 'e'));
    EXPECT_STREQ(info->szWirelessAddress, "wireless");
    EXPECT_STREQ(info->szBluetoothAddress, "bluetooth");
    EXPECT_STREQ(info->szUsbAddress, "127.0.0.1");
    ASSERT_EQ(info->uiSessionCount, 3u);
    EXPECT_THAT(info->pSessions[0],
                testing::FieldsAre(1, testing::Each(0), VCI_IF_USB, testing::StrEq("tester"), testing::StrEq("noon")));
    EXPECT_STREQ(info->pSessions[1].szName, "");
    EXPECT_STREQ(info->pSessions[2].szName, "");
}

TEST_F(VCIManager, WholeBlockIsReadWithoutATransfer)
{
    UNUM32 handle = 0;
    ASSERT_EQ(m_manager.Connect(42, VCI_IF_LOCAL, handle), 0u);
    m_device.configuration.SetHostInfo(0, "note", {'a', 'b'});

    UNUM8 bytes[2]{};
    UNUM32 size = sizeof bytes;
    EXPECT_EQ(m_manager.GetClientInfo(handle, "note", size, bytes), 0u);
    EXPECT_THAT(bytes, ElementsAre('a', 'b'));
    EXPECT_EQ(m_manager.GetClientInfo(handle, "note", WriteDeviceFile("/tmp/copy").c_str()), 0u);
    EXPECT_EQ(ReadDeviceFile("/tmp/copy"), "ab");
    EXPECT_EQ(m_manager.GetClientInfo(handle, nullptr, size, bytes), QUV_RT_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(m_manager.GetClientInfo(handle, "note", nullptr), QUV_RT_ERR_INVALID_ARGUMENT);
}

TEST(VCIModule, OnlyALostConnectionMarksItBroken)
{
    const struct
    {
        int internal;
        UNUM32 external;
    } rows[] = {{-1, 0x50000005},     {-2, 0xFFFFFFFE}, {0x23FF, 0x23FF},         {0x2400, 0x5000200E},
                {0x2433, 0x5000200E}, {0x2434, 0x2434}, {0x5000200E, 0x5000200E}, {0x5000C001, 0x5000C001}};

    for (const auto& row : rows)
    {
        CVCIModule module(1, VCI_IF_LOCAL, 1, 0);
        module.SetConnectionStatus(CVCIModule::VCI_CONNECTION_STATUS::Connected);
        EXPECT_EQ(module.MapInternalErrorToExternal(row.internal), row.external);
        EXPECT_EQ(module.CanCommunicate(true), row.external == 0x5000200E ? 0x50002006u : 0u) << row.internal;
    }
}

} // namespace
