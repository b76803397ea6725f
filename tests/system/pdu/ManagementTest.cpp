/*
 * Exercises the VCI management calls over the local interface of a simulated device: sessions,
 * lists, LEDs and audio, configuration, host information, self test and logging. SetUp connects
 * through the VCI API alone, and the handle, session and serial number it yields are shared by the
 * later calls, some of which overwrite them. Functions that return a list go through Fetch, which
 * checks the size negotiation on the way. Where possible, results are compared with the device's
 * own state and not just read back through the API.
 */
#include "tests/system/pdu/PduFixture.h"

#include "common/net/NetLogMgr.h"
#include "platform/Platform.h"
#include "tests/support/Resources.h"

#include <filesystem>

using namespace standin;
using testing::ElementsAre;

namespace
{

/// A buffer of exactly the size that a list needs, so that a sanitizer sees a byte too many.
template <typename Head>
struct CListBuffer
{
    /// Asks for the size, sees a buffer that is a byte short refused and untouched, and then fetches the list.
    template <typename Fetch>
    explicit CListBuffer(Fetch fetch)
    {
        // Without a buffer the call is refused but still writes the size it needs, which the next
        // steps build on.
        EXPECT_EQ(fetch(&size, nullptr), VCI_INSUFFICIENT_BUFFER_SIZE);
        bytes.resize(size);
        // If 384 bytes are needed, 383 are offered: the call must refuse, put 384 back and write
        // nothing, not even a part of the list.
        UNUM32 tooSmall = size - 1;
        EXPECT_EQ(fetch(&tooSmall, Get()), VCI_INSUFFICIENT_BUFFER_SIZE);
        EXPECT_EQ(tooSmall, size);
        // Works because resize fills new bytes with zero.
        EXPECT_THAT(bytes, testing::Each(0));
        EXPECT_OK(fetch(&size, Get()));
    }

    Head* Get() { return reinterpret_cast<Head*>(bytes.data()); }
    Head* operator->() { return Get(); }

    UNUM32 size = 0;
    Bytes bytes;
};

// Only the VCI API is up after SetUp. A test that needs the PDU API has to construct it and
// connect the module itself.
class Management : public Library
{
public:
    void SetUp() override
    {
        ASSERT_OK(VCIAPIConstruct(nullptr));
        ASSERT_OK(Connect(VCI_IF_LOCAL));
    }

    // Overwrites hVCI even when it fails, so a test that still needs the old handle has to save it
    // first.
    UNUM32 Connect(VCI_IF_TYPE type) { return VCIConnect(serial, type, nullptr, 0, nullptr, &hVCI, &sessionId); }
    // Here the serial number is an output, so this also works when it is not known beforehand.
    UNUM32 ConnectIP(const char* address)
    {
        return VCIConnectIP(address, 0, 0, nullptr, 0, nullptr, &hVCI, &sessionId, &serial);
    }

    template <typename Head>
    CListBuffer<Head> Fetch(UNUM32 (*function)(UNUM32, UNUM32*, Head*), UNUM32 first)
    {
        // Fits functions that take one number, such as a handle or a serial number, before the
        // size and the buffer. Others need a CListBuffer with a lambda of their own, as in
        // KeepsHostInformation.
        return CListBuffer<Head>([=](UNUM32* size, Head* head) { return function(first, size, head); });
    }

    UNUM32 serial = device.settings.serialNumber;
    UNUM32 hVCI = 0;
    UNUM32 sessionId = 0;
};

TEST_F(Management, AnInterfaceHasOneSessionHoweverItIsNamed)
{
    // Saved because the refused connects below leave hVCI undefined, and the first session could
    // not be closed without it.
    const UNUM32 local = hVCI;
    EXPECT_THAT(device.session.Sessions(), ElementsAre(sessionId));
    EXPECT_EQ(Connect(VCI_IF_LOCAL), VCI_GENERAL_FAILURE);
    EXPECT_EQ(ConnectIP("127.0.0.1"), VCI_GENERAL_FAILURE);
    // An address with only three parts gets another code than the refusal of a second session.
    EXPECT_EQ(ConnectIP("127.0.0"), 0xFFFFFFFF);
    EXPECT_EQ(Connect(VCI_IF_USB), VCI_GENERAL_FAILURE);
    EXPECT_EQ(hVCI, VCI_HANDLE_UNDEF);

    ASSERT_OK(VCIDisconnect(local));
    EXPECT_THAT(device.session.Sessions(), testing::IsEmpty());
    // A wrong serial number fails even though the interface is free again, whereas the address
    // alone is enough and fills the number in.
    serial = Unknown;
    EXPECT_EQ(Connect(VCI_IF_LOCAL), VCI_GENERAL_FAILURE);
    // Leading zeros do not make it another interface: the handle is the same as before.
    ASSERT_OK(ConnectIP("127.00.0.001"));
    EXPECT_EQ(hVCI, local);
    EXPECT_EQ(serial, device.settings.serialNumber);
    // The serial number is right again by now, so this refusal is due to the open session alone.
    EXPECT_EQ(Connect(VCI_IF_LOCAL), VCI_GENERAL_FAILURE);
    EXPECT_THAT(device.session.Sessions(), ElementsAre(sessionId));
}

TEST_F(Management, ListsTheVCIAndItsVersions)
{
    auto vcis = Fetch(VCIGetModuleIds, 0);
    ASSERT_EQ(vcis->uiCount, 1U);
    EXPECT_EQ(vcis->pItems[0].uiSerialNumber, serial);
    EXPECT_EQ(vcis->pItems[0].uiInterfaces, VCI_IF_LOCAL);
    EXPECT_EQ(vcis->pItems[0].uiModuleType, device.settings.moduleType);
    // Even a result of fixed size goes through the same negotiation, and the size asked for is
    // exactly that of the structure.
    EXPECT_EQ(Fetch(VCIGetModuleInfo, serial).size, sizeof(VCI_INFO));

    // Without a connection there are two entries, 112 + 2 * 136 = 384 bytes. With one, the device
    // adds two more, which makes 656.
    EXPECT_EQ(Fetch(VCIGetVersionInformation, 0).size, 112U + 2 * 136);
    auto versions = Fetch(VCIGetVersionInformation, hVCI);
    // Has to hold before the entries below are indexed.
    ASSERT_EQ(versions.size, 112U + 4 * 136);
    EXPECT_THAT(versions->lists[VCI_VERSION_LIST_CLIENT].pItems[0].szName, testing::EndsWith(" PDU-API"));
    EXPECT_EQ(versions->lists[VCI_VERSION_LIST_FIRMWARE].pItems[0].uiVersion, device.settings.productVersion);
    EXPECT_STREQ(versions->lists[VCI_VERSION_LIST_HARDWARE].pItems[0].szName, "Hardware");
    // A list without entries has a null pointer in place of items.
    EXPECT_EQ(versions->lists[0].pItems, nullptr);
}

TEST_F(Management, SwitchesLedsAndSpeakers)
{
    VCI_LED_CONTROL led = VCI_LED_OFF;
    ASSERT_OK(VCISetLED(hVCI, VCI_LED_5, VCI_LED_ON));
    // Looks at the device itself, since reading back through the API alone could not tell a cached
    // value from a real one.
    EXPECT_EQ(device.configuration.Io().Get(IoGroup::Leds, "led-5"), "led-on");
    ASSERT_OK(VCIGetLED(hVCI, VCI_LED_5, &led, nullptr));
    EXPECT_EQ(led, VCI_LED_ON);
    // Not each LED that the API can name is there; this one is refused, unlike VCI_LED_5.
    EXPECT_EQ(VCISetLED(hVCI, VCI_LED_7, VCI_LED_ON), 0xFFFFFFFF);

    VCI_AUDIO_STATUS audio{};
    ASSERT_OK(VCISetAudio(hVCI, VCI_SPEAKER_EXTERNAL, 440, 1));
    ASSERT_OK(VCIGetAudio(hVCI, VCI_SPEAKER_EXTERNAL, &audio));
    EXPECT_EQ(audio.uiFrequency, 440U);
}

TEST_F(Management, ConfigurationIsTheDevicesWhateverTheBufferHeld)
{
    VCI_CONFIG_ITEM items[] = {{VCI_CFG_ETH_ENABLE, "enable"},
                               {VCI_CFG_ETH_DHCP, "static"},
                               {VCI_CFG_ETH_ADDRESS, "192.0.2.77"},
                               {VCI_CFG_ETH_MASK, "255.255.255.0"}};
    // The count has to match the array above, as the callee has no other way to know where it
    // ends.
    const VCI_CONFIG_LIST list{4, items};
    ASSERT_OK(VCISetConfigItems(hVCI, &list));

    auto config = Fetch(VCIGetConfigItems, hVCI);
    // Fetches into the same buffer again, now full of the previous list, and must get the same
    // result as into an empty one.
    ASSERT_OK(VCIGetConfigItems(hVCI, &config.size, config.Get()));
    ASSERT_EQ(config->uiCount, 22U);
    // The search stops at the last of the 22 items, so even when nothing matches, the pointer it
    // returns can be read.
    const auto* address = std::find_if(config->pItems, config->pItems + 21,
                                       [](const VCI_CONFIG_ITEM& item) { return item.uiId == VCI_CFG_ETH_ADDRESS; });
    EXPECT_STREQ(address->szValue, "192.0.2.77");

    // Four bytes cannot hold the head of the list. The call has to refuse by the size before it
    // touches the buffer, whose bytes are not zero.
    Bytes noRoomForAHead(sizeof(UNUM32), 1);
    UNUM32 size = sizeof(UNUM32);
    EXPECT_EQ(VCIGetConfigItems(hVCI, &size, reinterpret_cast<VCI_CONFIG_LIST*>(noRoomForAHead.data())),
              VCI_INSUFFICIENT_BUFFER_SIZE);
}

TEST_F(Management, KeepsHostInformation)
{
    constexpr VCI_HOST_INFO_LOCATION Location = VCI_HOST_INFO_SECONDARY;
    // The greatest size allowed, to be stored and read back in full.
    Bytes blob(VCI_MAX_HOST_INFO_SIZE, 0x5A);
    UNUM32 size = VCI_MAX_HOST_INFO_SIZE;
    ASSERT_OK(VCIStoreHostInfo(hVCI, "notes", Location, &size, blob.data()));

    // Raw bytes instead of a list, but the same negotiation: the name and location are bound in
    // the lambda.
    const CListBuffer<UNUM8> read(
        [&](UNUM32* room, UNUM8* data) { return VCIRetrieveHostInfo(hVCI, "notes", Location, room, data); });
    EXPECT_TRUE(read.bytes == blob);
    auto list = Fetch(VCIRetrieveHostInfoList, hVCI);
    ASSERT_EQ(list->uiCount, 1U);
    EXPECT_STREQ(list->pItems[0].pszName, "notes");

    ASSERT_OK(VCIDeleteHostInfo(hVCI, "notes", Location));
    // Asks the device, so the entry is really gone there and not only hidden by the client.
    EXPECT_FALSE(device.configuration.GetHostInfo(Location, "notes"));
}

TEST_F(Management, ReadsWirelessStateAndApplications)
{
    auto accessPoints = Fetch(VCIGetWirelessInfo, hVCI);
    ASSERT_EQ(accessPoints->uiCount, 2U);
    EXPECT_STREQ(accessPoints->pItems[1].szEssid, "showroom");
    VCI_ACCESS_POINT_RESULTS connection{};
    ASSERT_OK(VCIGetWirelessConnection(hVCI, &connection));
    EXPECT_STREQ(connection.szSsid, "workshop");
    // A missing output has its own error code instead of a crash.
    EXPECT_EQ(VCIGetWirelessConnection(hVCI, nullptr), 0x2653U);

    EXPECT_EQ(Fetch(VCIGetValidApps, hVCI)->uiCount, 1U);
    EXPECT_OK(VCIControlApp(hVCI, 1, 2));
    EXPECT_EQ(device.traffic.Count(CSerialize::SID_CONTROL_APP_SEND), 1U);
    EXPECT_OK(VCIStartSelfTest(hVCI));
    // Neither a size nor a buffer is required here.
    EXPECT_OK(VCIGetSelfTestResults(hVCI, nullptr, nullptr));
}

TEST_F(Management, SomeCallsNeedTheModule)
{
    UNUM32 value = 0;
    // The VCI session alone is not enough for these two calls; both give the same code until the
    // module is connected.
    EXPECT_EQ(VCIGetA2D(hVCI, VCI_A2D_LAST, &value), 0x2659U);
    EXPECT_EQ(VCIShutdown(hVCI), 0x2659U);
    Construct();
    // The handle from VCIConnect also serves as the PDU API's module handle.
    ASSERT_OK(PDUModuleConnect(hVCI));

    ASSERT_OK(VCIGetA2D(hVCI, VCI_A2D_LAST, &value));
    EXPECT_EQ(value, 19 * CProtocolSession::MillivoltsPerChannel);
    VCI_VPP_ID vpp = VCI_VPP_UNKNOWN;
    ASSERT_OK(VCISetVpp(hVCI, VCI_VPP_ON));
    ASSERT_OK(VCIGetVpp(hVCI, &vpp));
    EXPECT_EQ(vpp, VCI_VPP_ON);

    UNUM8 request[] = "log";
    UNUM8 text[64] = {};
    // Too small on purpose. The refused call writes the needed size here, and the second call
    // succeeds with it; afterwards it is the length of the text.
    UNUM32 size = 1;
    EXPECT_EQ(VCIGetLogFile(hVCI, sizeof request, request, &size, text), VCI_INSUFFICIENT_BUFFER_SIZE);
    ASSERT_OK(VCIGetLogFile(hVCI, sizeof request, request, &size, text));
    EXPECT_EQ(std::string(text, text + size), CProtocolSession::LogFileText);

    EXPECT_OK(VCIShutdown(hVCI));
    EXPECT_EQ(device.traffic.Count(CSerialize::SID_SHUTDOWN_SEND), 1U);
}

TEST_F(Management, LocalVCITakesNoFirmwareUpdate)
{
    UNUM8 image[] = {1};
    // Each of the three steps is turned down with a code of its own, so they cannot be checked
    // against a single value.
    EXPECT_EQ(VCIFirmwareUpdate(hVCI, "image", image, sizeof image, 0), 0x264AU);
    EXPECT_EQ(VCIEndFirmwareUpdate(hVCI), 0x2649U);
    EXPECT_EQ(VCIBeginFirmwareUpdate(hVCI), 0xFFFFFFFF);
}

TEST_F(Management, LogServerIsReplacedAndServesNewSessions)
{
    CVCILogger* logger = nullptr;
    ASSERT_OK(VCIGetLogger(&logger));
    EXPECT_NE(logger, nullptr);

    // The log files are counted below the current directory, so the test moves to the device's own
    // folder first.
    std::filesystem::current_path(platform::DevicePath("/tmp"));
    ASSERT_OK(VCIDisconnect(hVCI));
    // The device may end the session a little later than the client, and the resources must not be
    // counted before that.
    ASSERT_TRUE(WaitUntil([&] { return device.session.Sessions().empty(); }));
    const CResourceCheck resources;
    ASSERT_EQ(StartLogManager(), 0);
    EXPECT_OK(VCISetLogServer("127.0.0.1", CNetLogMgr::RequestPort));
    // A port beyond 16 bits is accepted too; adding 0x10000 leaves the low 16 bits equal to
    // RequestPort.
    EXPECT_OK(VCISetLogServer("127.0.0.1", 0x10000 + CNetLogMgr::RequestPort));
    // Connects only now because the log server applies to sessions opened after it was set.
    EXPECT_OK(Connect(VCI_IF_LOCAL));
    // Stopped before the files are counted, so that none is added meanwhile.
    StopLogManager();

    const auto files = std::filesystem::recursive_directory_iterator(".");
    EXPECT_EQ(std::count_if(begin(files), end(files), [](const auto& file) { return file.is_regular_file(); }), 3);
    // Ends the session and its logging. Constructing the API again restores the state in which the
    // resources were counted.
    EXPECT_OK(VCIAPIDestruct());
    ASSERT_OK(VCIAPIConstruct(nullptr));
    EXPECT_TRUE(resources.NothingLeft());
}

} // namespace
