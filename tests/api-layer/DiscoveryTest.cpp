// The identification client of the built library knows only the local VCI. Here it is told of others.

#include "api-layer/PDUManager.h"

#include "common/services/IdentClient.h"
#include "common/status/IdentStatusRecords.h"
#include "standin/StandIn.h"
#include "tests/support/Feed.h"
#include "tests/support/WireCase.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::Pair;

namespace
{

class Discovery : public testing::Test
{
protected:
    void SetUp() override
    {
        // Matches the version that Status writes into its reports.
        CPDUManager::DLL_SUPPORTED_QRD_VERSION = device.settings.productVersion;
        ASSERT_EQ(manager.PDUConstruct(nullptr, nullptr), 0U);
        ASSERT_EQ(manager.VCIAPIConstruct(), 0U);
    }

    void TearDown() override
    {
        manager.PDUDestruct();
        manager.VCIAPIDestruct();
    }

    // Describes a ready module with one address for each interface type; the types are also
    // combined into the mask of detected interfaces.
    CVCIStatus Status(UNUM32 serialNumber, const std::map<VCI_IF_TYPE, const char*>& addresses) const
    {
        CVCIStatus status;
        status.m_uiSerialNumber = serialNumber;
        status.m_uiModuleType = device.settings.moduleType;
        status.m_eModuleState = VCI_MODULE_STATE_READY;
        status.m_infoList.SetNameValue("ProductVersion", std::to_string(device.settings.productVersion).c_str());
        for (const auto& [type, address] : addresses)
        {
            status.m_uiDetectedIFs |= type;
            status.AddAddr(type, address);
        }
        return status;
    }

    // A report is the whole list, not an addition to it: the tests make a module or an interface
    // vanish by leaving it out. Statuses are keyed by serial number, so of two with the same
    // number the last would win.
    void Report(const std::vector<CVCIStatus>& statuses)
    {
        CIdentEvent_Send event(QUV_RT_SYS_EVT, QUV_RT_SYS_EVT_DEVICE_STATE);
        for (const CVCIStatus& status : statuses)
            event.m_statusMap[status.m_uiSerialNumber] = status;
        Feed(*CIdentClient::GetIdentClient(), Written(event));
        // The client must have the new statuses before the manager is told that the list has
        // changed.
        manager.OnVCIEvent(nullptr, VCI_EVENT_VCI_LIST_CHANGED, 0, nullptr);
    }

    /// Handle, and name with description.
    std::vector<std::pair<UNUM32, std::string>> Modules()
    {
        PDU_MODULE_ITEM* list = nullptr;
        EXPECT_EQ(manager.PDUGetModuleIds(&list), 0U);
        std::vector<std::pair<UNUM32, std::string>> modules;
        for (const PDU_MODULE_DATA* entry = list->pModuleData; entry != list->pModuleData + list->NumEntries; ++entry)
            modules.emplace_back(entry->hMod,
                                 std::string(entry->pVendorModuleName) + " " + entry->pVendorAdditionalInfo);
        return modules;
    }

    standin::CStandIn device;
    CPDUManager& manager = *CPDUManager::GetPDUManager();
};

// Each interface of a module has a handle of its own, and a handle that has gone is not given out
// again.
TEST_F(Discovery, HandleLastsAsLongAsItsInterfaceIsReported)
{
    const CVCIStatus both = Status(7, {{VCI_IF_USB, "192.0.2.2"}, {VCI_IF_ETHERNET, "192.0.2.1"}});
    const std::string ethernet = "7 IFType='Ethernet' IPAddress='192.0.2.1'";
    const std::string usb = "7 IFType='USB' IPAddress='192.0.2.2'";
    Report({both});
    EXPECT_THAT(Modules(), ElementsAre(Pair(2, ethernet), Pair(3, usb)));
    EXPECT_EQ(manager.PDUModuleConnect(1), PDU_ERR_INVALID_HANDLE);

    // Ethernet is gone and USB keeps 3. The newcomer gets 4, yet is listed first because its
    // serial number is lower.
    Report({Status(7, {{VCI_IF_USB, "192.0.2.2"}}), Status(5, {{VCI_IF_LOCAL, "127.0.0.1"}})});
    EXPECT_THAT(Modules(), ElementsAre(Pair(4, "5 IFType='Local' IPAddress='127.0.0.1'"), Pair(3, usb)));
    PDU_RSC_DATA resource{};
    PDU_RSC_ID_ITEM* ids = nullptr;
    ASSERT_EQ(manager.PDUGetResourceIds(PDU_HANDLE_UNDEF, &resource, &ids), 0U);
    // Two modules are listed, but only the USB one has an entry here; the local one is left out.
    ASSERT_EQ(ids->NumModules, 1U);
    EXPECT_EQ(ids->pResourceIdDataArray[0].hMod, 3U);

    // The Ethernet interface is the same as at the start, but its absence cost it handle 2, and it
    // comes back as 5.
    Report({both});
    EXPECT_THAT(Modules(), ElementsAre(Pair(5, ethernet), Pair(3, usb)));
}

TEST_F(Discovery, SessionKeepsItsModuleListedAndItsHandleOccupied)
{
    const UNUM32 serial = device.settings.serialNumber;
    Report({Status(serial, {{VCI_IF_ETHERNET, "127.0.0.1"}, {VCI_IF_USB, "192.0.2.2"}})});
    const auto connected = Modules().at(0);
    ASSERT_EQ(manager.PDUModuleConnect(connected.first), 0U);

    // The connected module now reports another address on the same interface. The open session
    // still occupies it, so connecting by the new address is refused.
    Report({Status(serial, {{VCI_IF_ETHERNET, "127.0.0.2"}})});
    UNUM32 unused = 0;
    EXPECT_EQ(manager.VCIConnectIP("127.0.0.2", &unused, &unused, &unused), VCI_GENERAL_FAILURE);

    // With nothing reported, the session alone keeps the module listed, with its old handle and
    // address. Once it is disconnected, the next empty report removes it.
    Report({});
    EXPECT_THAT(Modules(), ElementsAre(connected));
    manager.PDUModuleDisconnect(connected.first, false);
    Report({});
    EXPECT_THAT(Modules(), testing::IsEmpty());
}

TEST_F(Discovery, ModuleInfoListsAddressesAndSessions)
{
    CVCIStatus status = Status(7, {{VCI_IF_USB, "192.0.2.2"}});
    status.m_sessionList.AddSession(11, VCI_IF_USB, "192.0.2.9", "noon", std::string(200, 'n').c_str(), true);
    status.m_uiDiagActive = 1;
    status.m_infoList.Clear(); // a pushed status is judged against the firmware manager's version, which is 0 here
    Report({status});

    // One session item directly behind the info gives the call room for exactly the one session
    // added above, and lets the test check that pSessions points there.
    struct
    {
        VCI_INFO info;
        VCI_SESSION_ITEM session;
    } buffer{};
    UNUM32 size = sizeof buffer;
    ASSERT_EQ(manager.VCIGetModuleInfo(7, &size, &buffer.info), 0U);
    // The size goes in as the room available and comes back as the room used: the info and 0xCC,
    // or 204, bytes for the session.
    EXPECT_EQ(size, sizeof(VCI_INFO) + 0xCC);
    EXPECT_STREQ(buffer.info.szUsbAddress, "192.0.2.2");
    EXPECT_EQ(buffer.info.pSessions, &buffer.session);
    EXPECT_EQ(buffer.session.uiSessionId, 11U);
    EXPECT_EQ(buffer.session.ucOwner, 1);
    // The name had 200 letters; it comes back cut to 127 and terminated.
    EXPECT_EQ(buffer.session.szName, std::string(127, 'n'));
    EXPECT_STREQ(buffer.session.szConnectTime, "noon");

    UNUM32 state = 0, unused = 0;
    ASSERT_EQ(manager.PDUGetStatus(Modules().at(0).first, PDU_HANDLE_UNDEF, 0, &state, &unused, &unused), 0U);
    EXPECT_EQ(state, PDU_MODST_NOT_AVAIL);
}

} // namespace
