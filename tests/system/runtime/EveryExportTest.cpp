// What all exports have in common, tried on each of them.
#include "platform/Platform.h"
#include "tests/support/FailingAllocation.h"
#include "tests/system/runtime/RuntimeFixture.h"

namespace
{

constexpr UNUM32 NotAvailable = QUV_RT_ERR_API_NOT_AVAILABLE;
constexpr UNUM32 InvalidArgument = QUV_RT_ERR_INVALID_ARGUMENT;
constexpr UNUM32 InvalidHandle = QUV_RT_ERR_INVALID_HANDLE;
constexpr UNUM32 NotConstructed = QUV_RT_ERR_NOT_CONSTRUCTED;

/// Valid arguments for any call. `Needed` marks the pointers that must not be null, and can make one of them so.
struct Arguments
{
    // Without a second argument no pointer is made null, because `marked` counts up from 0 and
    // never equals -1.
    explicit Arguments(UNUM32 handle, int nullPointer = -1) : h(handle), nulled(nullPointer) {}

    template <typename T>
    T* Needed(T* pointer)
    {
        // The comparison uses the count before it goes up. With `nulled` at 1, the first marked
        // pointer passes, the second comes out null, and `marked` ends at 2. The compiler may
        // evaluate a call's arguments in any order, so the number of a pointer need not be its
        // place in the parameter list.
        return marked++ == nulled ? nullptr : pointer;
    }

    // The slot is chosen before Needed() raises the count, so several outputs of one call each get
    // a number of their own. `numbers` has four slots: an output taken after four marked pointers
    // would make at() throw.
    UNUM32* Out() { return Needed(&numbers.at(marked)); }
    UNUM32* Size() { return Needed(&size); }
    template <typename T>
    T* Buffer()
    {
        // Takes no part in the count, so a row that passes it bare, as GetVersionInformation does,
        // does not have it tried as null. Rows that require the buffer wrap it in Needed().
        return reinterpret_cast<T*>(buffer.data());
    }
    /// A list of one item.
    template <typename TList, typename TItem>
    TList* List(TItem& item)
    {
        // Builds the list at the start of `buffer`. The inner Needed() runs first, as its result
        // goes into the list, so a row with a list has two cases: number 0 is a valid list whose
        // item pointer is null, number 1 a null list.
        return Needed(new (buffer.data()) TList{1, Needed(&item)});
    }

    const UNUM32 h;
    const int nulled;
    // After a call, this is how many marked pointers the row has; RefusesEachNullPointer stops by
    // it.
    int marked = 0;

    std::array<UNUM32, 4> numbers{};
    // Must stay declared above `buffer`, which takes its length from it: members are initialised
    // in the order of their declaration.
    UNUM32 size = 8192;
    std::vector<UNUM8> buffer = std::vector<UNUM8>(size);
    QUV_RT_EVENT_CALLBACK callback = nullptr;
    void* tag = nullptr;
    QUV_RT_CONFIG_ITEM configItem{QUV_RT_CFG_ETH_ADDRESS, "192.0.2.77"};
    QUV_RT_AD_STREAM_ITEM sample{};
    QUV_RT_PIN_VOLTAGE_ITEM pin{16, 0, 0};
    QUV_RT_PENDANT_DISP display{};
    QUV_RT_PENDANT_LED leds[QUV_RT_PEND_LED_COUNT]{};
    QUV_RT_AP_STATE_ITEM apState{};
    QUV_RT_APP_STATUS status{};
    QUV_RT_CLIENT_ACCESS_ITEM access{};
    QUV_RT_CLIENT_SPACE space{};
};

/// The results in the wrong states; where one is not given, the call does what it does on a healthy connection.
struct Refusals
{
    // ExpectResults() picks one of these fields through a pointer to member, so another state
    // needs a field here and no change there.
    std::optional<UNUM32> unconstructed;
    std::optional<UNUM32> unknownHandle;
    std::optional<UNUM32> broken;
};

constexpr Refusals PerHandle{NotConstructed, InvalidHandle, QUV_RT_ERR_NOT_CONNECTED};
// For InstallGetStatus, which is expected to answer the same with and without a working
// connection.
constexpr Refusals PerHandleEvenBroken{NotConstructed, InvalidHandle, {}};
// The two callback exports answer for the handle even when nothing is constructed, so they give
// the invalid handle and not the missing construct. A broken connection does not stop them.
constexpr Refusals Registration{InvalidHandle, InvalidHandle, {}};
// Only the missing construct refuses these. In the other states they must give their healthy
// result, which for several of them is itself an error code.
constexpr Refusals NoHandle{NotConstructed, {}, {}};
constexpr Refusals Anytime{};

struct Export
{
    const char* name;
    Refusals refusals;
    UNUM32 healthy;
    // Keeps what RT(name) gave when the row was made, while the argument expressions run anew at
    // each call on the Arguments passed in. So one row can be called again with a different
    // pointer null.
    std::function<UNUM32(Arguments&)> call;
};

// clang-format off
#define ROW(name, refusals, healthy, ...) \
    {#name, refusals, healthy, [=, call = RT(name)]([[maybe_unused]] Arguments& a) { return call(__VA_ARGS__); }}
// clang-format on

class EveryExport : public LoadedRuntime
{
protected:
    // Puts on the device what some rows need to succeed: the file `note` that StoreClientInfoFile
    // names and the entry `kept` that the GetClientInfo rows read. Nothing here creates `absent`,
    // which DeleteClientInfo is to fail on.
    EveryExport()
    {
        WriteDeviceFile("/tmp/out/note", "from a file");
        m_device.configuration.SetHostInfo(0, "kept", {1, 2, 3});
    }

    /// All but QuvRtConstruct, QuvRtDestruct, QuvRtDisconnect and QuvRtLog.
    std::vector<Export> Exports()
    {
        // The rows capture these locals by value; naming a member in a row would capture `this`
        // instead. The copied pointers still lead into the fixture, so the rows must not outlive
        // it.
        const char* const directory = m_strDirectory.c_str();
        UNUM8* const stored = m_stored;
        UNUM8* const fetched = m_fetched;
        const UNUM32 serial = m_uiSerial;
        // clang-format off
        return {
            ROW(GetErrorInfo, Anytime, 0, a.Needed(a.Buffer<QUV_RT_ERROR_INFO>())),
            ROW(GetTimestamp, Anytime, 0, a.h, a.Out()),
            ROW(SetEventCallback, Registration, 0, a.h, QUV_RT_AP_EVT, nullptr, nullptr),
            ROW(GetEventCallback, Registration, 0, a.h, a.Out(), a.Needed(&a.callback), a.Needed(&a.tag)),
            ROW(GetModuleIds, NoHandle, 0, a.Size(), a.Needed(a.Buffer<QUV_RT_VCI_ITEM_LIST>())),
            ROW(GetModuleInfo, NoHandle, 0, serial, a.Size(), a.Needed(a.Buffer<QUV_RT_VCI_INFO>())),
            ROW(Connect, NoHandle, QUV_RT_ERR_ALREADY_CONNECTED_SAME_IF, serial, VCI_IF_LOCAL, a.Out()),
            ROW(GetConStatus, PerHandle, 0, a.h, a.Out()),
            ROW(ConfigureWifiInterface, NoHandle, NotAvailable, ),
            ROW(ConfigureUsbInterface, NoHandle, InvalidArgument, ),
            ROW(GetVersionInformation, PerHandle, 0, a.h, 0, a.Size(), a.Buffer<QUV_RT_VERSION_INFO>()),
            ROW(GetConfigItems, PerHandle, 0, a.h, a.List<QUV_RT_CONFIG_ITEM_LIST>(a.configItem)),
            ROW(SetConfigItems, PerHandle, 0, a.h, a.List<QUV_RT_CONFIG_ITEM_LIST>(a.configItem)),
            ROW(GetLED, PerHandle, 0, a.h, 1, a.Out(), a.Out()),
            ROW(SetLED, PerHandle, 0, a.h, 1, QUV_RT_LED_ON, 0),
            ROW(GetAudio, PerHandle, 0, a.h, a.Out(), a.Out(), a.Out()),
            ROW(SetAudio, PerHandle, 0, a.h, QUV_RT_SPEAKER_OFF, 0, 0, 0),
            ROW(PendantGetAudio, PerHandle, 0, a.h, a.Out(), a.Out()),
            ROW(PendantSetAudio, PerHandle, 0, a.h, QUV_RT_SPEAKER_OFF, 0, 0, 0),
            ROW(PendantGetSegDisp, PerHandle, 0, a.h, a.Needed(&a.display), a.Out(), a.Out()),
            ROW(PendantSetSegDisp, PerHandle, 0, a.h, a.Needed(&a.display), QUV_RT_PEND_BLINK_OFF, 0),
            ROW(PendantGetLeds, PerHandle, 0, a.h, a.Needed(a.leds)),
            ROW(PendantSetLeds, PerHandle, 0, a.h, a.Needed(a.leds)),
            ROW(PendantReprogram, PerHandle, 0, a.h),
            ROW(TempGetThresholds, PerHandle, 0, a.h, a.Out(), a.Out(), a.Out()),
            ROW(TempSetThresholds, PerHandle, 0, a.h, 80, 60),
            ROW(GetVpp, PerHandle, 0, a.h, a.Out(), a.Out(), a.Out()),
            ROW(SetVpp, PerHandle, 0, a.h, 0, QUV_RT_VPP_OFF, 0),
            ROW(GetA2D, PerHandle, 0, a.h, 1, a.Out()),
            ROW(GetA2DStream, PerHandle, QUV_RT_ERR_STATUS_QUEUE_EMPTY, a.h, a.List<QUV_RT_AD_STREAM_ITEM_LIST>(a.sample)),
            ROW(ConfigureA2DStreaming, PerHandle, 0, a.h, 0, 0, 0, QUV_RT_STREAM_STOP),
            ROW(GetDlcPinVoltages, PerHandle, 0, a.h, a.List<QUV_RT_PIN_VOLTAGE_LIST>(a.pin)),
            ROW(PwrShutdown, PerHandle, 0, a.h, QUV_RT_REBOOT),
            ROW(PwrSuspend, PerHandle, 0, a.h, QUV_RT_WAKEUP_PENDANT, a.Out()),
            ROW(GetLogging, PerHandle, 0, a.h, a.Out()),
            ROW(SetLogging, PerHandle, 0, a.h, 0),
            ROW(GetLogFiles, PerHandle, NotAvailable, a.h),
            ROW(RunSelfTest, PerHandle, NotAvailable, a.h, a.Size(), a.Needed(a.Buffer<UNUM8>())),
            ROW(GetAppsPC, NoHandle, NotAvailable, a.Size(), a.Needed(a.Buffer<QUV_RT_APP_PC_ITEM_LIST>())),
            ROW(GetAppsVCI, PerHandle, NotAvailable, a.h, 0, 0, a.Size(), a.Needed(a.Buffer<QUV_RT_APP_VCI_ITEM_LIST>())),
            ROW(InstallVCIApp, PerHandle, NotAvailable, a.h, a.Needed("app"), a.Needed(&a.status), a.Out()),
            ROW(UninstallVCIApp, PerHandle, NotAvailable, a.h, nullptr, a.Needed(&a.status), a.Out()),
            ROW(InstallGetStatus, PerHandleEvenBroken, NotAvailable, a.h, 1, a.Needed(&a.status)),
            ROW(UpdateSystemFirmware, PerHandle, QUV_RT_ERR_FIRMWARE_UP_TO_DATE, a.h, a.Needed(&a.status), a.Out()),
            ROW(GetCfgApp, PerHandle, NotAvailable, a.h, 1, a.Out()),
            ROW(SetCfgApp, PerHandle, NotAvailable, a.h, 1, 2),
            ROW(CtlApp, PerHandle, NotAvailable, a.h, 1, 2),
            ROW(GetAutoWifoInfo, NoHandle, NotAvailable, a.Out(), nullptr, nullptr, nullptr, nullptr),
            ROW(GetPassphrase, NoHandle, NotAvailable, serial, nullptr),
            ROW(EnableManualScan, NoHandle, NotAvailable, true),
            ROW(EnableAutoWifi, NoHandle, NotAvailable, true),
            ROW(GetAccessPointState, PerHandle, 0, a.h, 0, a.Needed(&a.apState)),
            ROW(GetAccessPointList, PerHandle, 0, a.h, a.Size(), a.Needed(a.Buffer<QUV_RT_AP_ITEM_LIST>())),
            ROW(StoreClientInfo, PerHandle, 0, a.h, a.Needed("block"), 1, 4, a.Needed(stored), 1, a.Needed(&a.access)),
            ROW(StoreClientInfoFile, PerHandle, 0, a.h, a.Needed("note"), 1, a.Needed(directory), 1, a.Needed(&a.access)),
            ROW(GetClientInfo, PerHandle, 0, a.h, a.Needed("kept"), 1, a.Size(), a.Needed(fetched), a.Needed(&a.access)),
            ROW(GetClientInfoFile, PerHandle, 0, a.h, a.Needed("kept"), 1, a.Needed(directory), a.Needed(&a.access)),
            ROW(GetClientInfoList, PerHandle, 0, a.h, a.Size(), a.Needed(a.Buffer<QUV_RT_CLIENT_INFO_LIST>())),
            ROW(DeleteClientInfo, PerHandle, QUV_RT_ERR_GENERAL, a.h, a.Needed("absent"), 1),
            ROW(GetClientAccessStatus, PerHandle, InvalidArgument, a.h, 9999, a.Needed(&a.access)),
            ROW(CancelClientInfoItem, PerHandle, NotAvailable, a.h, 1),
            ROW(GetAvailableClientSpace, PerHandle, 0, a.h, a.Needed(&a.space)),
        };
        // clang-format on
    }

    // A null `state` means the healthy result. Otherwise the row's field for that state decides,
    // and an empty one falls back to the healthy result: with `broken`, SetLED must give
    // QUV_RT_ERR_NOT_CONNECTED, but GetTimestamp 0.
    void ExpectResults(UNUM32 handle, std::optional<UNUM32> Refusals::*state)
    {
        // The rows run one after another on the same runtime, so each must leave it usable for
        // those that follow. A row for QuvRtDisconnect would take the handle away from the rest.
        for (const Export& row : Exports())
        {
            // Fresh for each row, so that a size or number written by one call is not input to the
            // next.
            Arguments arguments(handle);
            const UNUM32 expected = state ? (row.refusals.*state).value_or(row.healthy) : row.healthy;
            EXPECT_EQ(row.call(arguments), expected) << row.name;
        }
    }

    // Runs before the fixture's members are destroyed, so their memory outlasts the runtime's use
    // of it. The result goes unchecked because a test may have destructed the runtime already.
    void TearDown() override { RT(Destruct)(); }

private:
    // The transfers use these until the runtime is destructed.
    const std::string m_strDirectory = platform::DevicePath("/tmp/out");
    // The length must match the 4 that the StoreClientInfo row passes.
    UNUM8 m_stored[4]{};
    // As large as Arguments::size, the room that the GetClientInfo row states for it, so the two
    // must change together.
    UNUM8 m_fetched[8192]{};
};

TEST_F(EveryExport, AnswersOnAHealthyConnection)
{
    ConstructAndConnect();
    ExpectResults(m_hVCI, nullptr);
}

TEST_F(EveryExport, IsRefusedBeforeConstructAndAfterDestruct)
{
    ExpectResults(1, &Refusals::unconstructed);
    ConstructAndConnect();
    ASSERT_OK(RT(Destruct)());
    ExpectResults(m_hVCI, &Refusals::unconstructed);
}

TEST_F(EveryExport, RefusesAnUnknownHandle)
{
    ConstructAndConnect();
    // The real connection stays open meanwhile, which is why the Connect row must still answer
    // that it is already connected.
    ExpectResults(UnknownHandle, &Refusals::unknownHandle);
}

TEST_F(EveryExport, IsRefusedOnABrokenConnection)
{
    ConstructAndConnect();
    // The reset hits the exchange of the SetLED call below. That call reports the loss itself;
    // later calls find the connection already broken and give QUV_RT_ERR_NOT_CONNECTED instead.
    m_device.traffic.Script(CSerialize::SID_SET_IO_SEND, standin::Fault::Reset());
    ASSERT_EQ(RT(SetLED)(m_hVCI, 1, QUV_RT_LED_ON, 0), QUV_RT_ERR_COMMUNICATION_LOST);
    ExpectResults(m_hVCI, &Refusals::broken);
}

TEST_F(EveryExport, RefusesEachNullPointer)
{
    ConstructAndConnect();
    for (const Export& row : Exports())
    {
        // How many pointers a row marks is known only after a call, so the loop has no bound of
        // its own. GetLED marks two: rounds 0 and 1 null one each, round 2 finds `marked` at 2, so
        // nothing was null, and leaves before the check. SetLED marks none and leaves in round 0.
        for (int pointer = 0;; ++pointer)
        {
            Arguments arguments(m_hVCI, pointer);
            const UNUM32 result = row.call(arguments);
            if (pointer >= arguments.marked)
                break;
            EXPECT_EQ(result, InvalidArgument) << row.name << ", pointer " << pointer;
        }
    }
}

TEST_F(EveryExport, TurnsAnExceptionIntoAResult)
{
    ConstructAndConnect();
    int failed = 0;
    for (const Export& row : Exports())
    {
        Arguments arguments(m_hVCI);
        // Armed only once `arguments` exists, because its vector allocates too and would otherwise
        // take the failure meant for the export.
        FailNextAllocation();
        const UNUM32 result = row.call(arguments);
        // A call that met no failed allocation says nothing about exceptions, so its result is not
        // judged.
        if (NoAllocationFailed())
            continue;
        ++failed;
        // The archive buffer catches a lack of memory itself, which makes it a plain failure.
        EXPECT_THAT(result, testing::AnyOf(QUV_RT_ERR_INTERAL, QUV_RT_ERR_GENERAL)) << row.name;
    }
    // Without this the test would pass even if each row had been skipped.
    EXPECT_GT(failed, 0);

    // No lock was left taken and no call counted.
    ExpectResults(m_hVCI, nullptr);
    EXPECT_OK(RT(Disconnect)(m_hVCI));
}

} // namespace
