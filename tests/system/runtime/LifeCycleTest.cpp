/*
 * Takes the runtime library through load, construct, connect, disconnect, destruct and unload, and
 * checks what each step leaves behind. The usual order is Construct, Connect, calls on the handle,
 * Disconnect, Destruct and last the reset of `m_pLibrary`, which unloads the library; the tests
 * leave out, repeat or break single steps. Faults are scripted on `m_device`, which is also asked
 * which sessions it still holds.
 */
#include "tests/support/FreshStart.h"
#include "tests/support/Resources.h"
#include "tests/system/runtime/RuntimeFixture.h"

#include <syslog.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace
{

using RuntimeLifeCycle = LoadedRuntime;

/// A socket's own code, which the runtime passes on as it is.
constexpr UNUM32 ConnectionRefused = 0x2434;

// Keeps the recorded order. A match at position 0 is a test for a prefix, as those lines carry
// arguments; closelog has none and is compared whole.
std::vector<std::string> SystemLog()
{
    std::vector<std::string> lines;
    for (const std::string& line : RecordedActions())
        if (line.rfind("openlog", 0) == 0 || line.rfind("syslog", 0) == 0 || line == "closelog")
            lines.push_back(line);
    return lines;
}

TEST_F(RuntimeLifeCycle, WritesToTheSystemLogFromLoadToUnload)
{
    // The `%s` inside the argument must come out as it is: text already formatted must not serve
    // as a format again.
    RT(Log)(QUV_RT_LEVEL_PRODUCT, -1, "file.c", 2, 3, QUV_RT_CATEGORY_SESSION, "%s %d", "100%s", 7);
    // The missing file name becomes an empty field, and the text is cut from 2000 characters to
    // 1023.
    RT(Log)(QUV_RT_LEVEL_INFO, 0, nullptr, 0, 0, QUV_RT_CATEGORY_VEHICLE, "%s", std::string(2000, 'x').c_str());
    // This call and the next three must leave no line: ElementsAre below accepts no extra one.
    RT(Log)(4, 0, "", 0, 0, 0, "no such level");
    RT(Log)(0, 0, "", 0, 0, 5, "no such category");
    RT(Log)(0, 0, "", 0, 0, 0, nullptr);
    RT(Log)(0, 0, "", 0, 0, 0, "%s", "");
    // Unloading has to come before the log is read, since closelog is expected as its last line.
    m_pLibrary.reset();

    EXPECT_THAT(SystemLog(),
                ElementsAre("openlog Tavel VCI[test-system-runtime] " + std::to_string(LOG_NDELAY) + " " +
                                std::to_string(LOG_LOCAL0),
                            "syslog 6 Logging Started",
                            "syslog 6 LEVEL_PRODUCT: -1: file.c: 2: 3: CATEGORY_SESSION: 100%s 7",
                            "syslog 6 LEVEL_INFO: 0: : 0: 0: CATEGORY_VEHICLE: " + std::string(1023, 'x'), "closelog"));
}

TEST_F(RuntimeLifeCycle, TimeRunsAndTheErrorRecordIsEmptyWithoutConstruct)
{
    UNUM32 first = 0;
    UNUM32 later = 0;
    ASSERT_OK(RT(GetTimestamp)(UnknownHandle, &first));
    // Two readings may fall on the same tick, so the clock is read until it differs from `first`.
    EXPECT_TRUE(WaitUntil([&] { return RT(GetTimestamp)(UnknownHandle, &later) == 0 && later != first; }));

    CListBuffer<QUV_RT_ERROR_INFO> info(sizeof(QUV_RT_ERROR_INFO));
    ASSERT_OK(RT(GetErrorInfo)(info.Get()));
    EXPECT_EQ(info->uiCode, 0u);
    EXPECT_THAT(info->szText, testing::Each('\0'));
}

TEST_F(RuntimeLifeCycle, RestartsWithNewHandlesAndUnloadsWithoutATrace)
{
    const CResourceCheck resources;
    EXPECT_EQ(RT(Destruct)(), QUV_RT_ERR_NOT_CONSTRUCTED);
    EXPECT_EQ(RT(Disconnect)(1), QUV_RT_ERR_NOT_CONSTRUCTED);

    for (UNUM32 run = 1; run <= 3; ++run)
    {
        ConstructAndConnect();
        // Numbering goes on across Destruct while the library stays loaded: the runs get 1, 2 and
        // 3.
        EXPECT_EQ(m_hVCI, run);
        // A second Construct succeeds without disturbing the connection and is not counted: the
        // single Destruct below ends the session, without a Disconnect.
        EXPECT_OK(RT(Construct)("again"));
        EXPECT_OK(RT(SetLED)(m_hVCI, 1, QUV_RT_LED_ON, 0));
        ASSERT_OK(RT(Destruct)());
        EXPECT_THAT(m_device.session.Sessions(), IsEmpty());
    }
    // Asked before the unload, so Destruct itself must have released everything.
    EXPECT_TRUE(resources.NothingLeft());

    m_pLibrary.reset();
    EXPECT_FALSE(CLoadedLibrary::IsLoaded(RuntimeLibrary));
}

TEST_F(RuntimeLifeCycle, FailedConstructLeavesNothingAndCanBeRepeated)
{
    const CResourceCheck resources;
    m_device.configuration.Config().Remove(standin::ConfigGroup::Vci, "ProductDate");
    EXPECT_NE(RT(Construct)(nullptr), 0u);
    // A failed Construct must not leave the runtime half constructed, so Connect is refused as if
    // none had been tried.
    EXPECT_EQ(Connect(), QUV_RT_ERR_NOT_CONSTRUCTED);
    EXPECT_TRUE(resources.NothingLeft());

    m_device.configuration.Config().Set(standin::ConfigGroup::Vci, "ProductDate", "20240131");
    ConstructAndConnect();
}

TEST_F(RuntimeLifeCycle, ProcessMayExitWhileConnected)
{
    // The library stays loaded and connected until the process ends, which no later test could share.
    if (!StartsItsProcess())
        return;
    // Releasing `m_pLibrary` below keeps the fixture from unloading the library, and the static
    // pointer keeps the object reachable until exit.
    ConstructAndConnect();
#ifdef __SANITIZE_THREAD__
    // The stand-in ends first, and with it a thread of the session, which this sanitizer would report as never joined.
    ASSERT_OK(RT(Disconnect)(m_hVCI));
#endif
    // A crash or a hang at exit fails the test.
    [[maybe_unused]] static CLoadedLibrary* volatile const stillLoaded = m_pLibrary.release();
}

TEST_F(RuntimeLifeCycle, KeepsItsSingletonsToItself)
{
    // Shows that the lookup finds a mangled name, without which the two negative checks would
    // prove little.
    EXPECT_TRUE(m_pLibrary->Exports("_ZN11CVCIManager12uiPC_VERSIONE"));
    EXPECT_FALSE(m_pLibrary->Exports("_ZN11CVCIManager13GetVCIManagerEv"));
    EXPECT_FALSE(m_pLibrary->Exports("_ZN12CIdentClient14GetIdentClientEv"));
}

TEST_F(RuntimeLifeCycle, ConnectTellsWhatIsWrong)
{
    ASSERT_OK(RT(Construct)(nullptr));
    EXPECT_EQ(RT(ConfigureUsbInterface)(), QUV_RT_ERR_API_NOT_AVAILABLE);

    UNUM32 handle = 55;
    // An unknown serial number leaves the handle as it was, 55; a known one on the wrong interface
    // overwrites it with 0xFFFFFFFF.
    EXPECT_EQ(RT(Connect)(m_uiSerial + 1, VCI_IF_LOCAL, &handle), QUV_RT_ERR_VCI_SN_NOT_FOUND);
    EXPECT_EQ(handle, 55u);
    EXPECT_EQ(RT(Connect)(m_uiSerial, VCI_IF_USB, &handle), QUV_RT_ERR_IF_NOT_FOUND);
    EXPECT_EQ(handle, 0xFFFFFFFF);

    // This device result is translated into a runtime error, unlike the socket's code further
    // down.
    m_device.traffic.Script(CSerialize::SID_SESSION_START_SEND, standin::Fault::Result(0x10000008));
    EXPECT_EQ(Connect(), QUV_RT_ERR_DEVICE_IN_USE);
    EXPECT_EQ(m_hVCI, 0xFFFFFFFF);

    // A connect that fails after its session has started leaves none open.
    standin::SessionBehaviour withCredentials;
    withCredentials.texts[1] = "workshop";
    m_device.session.SetBehaviour(withCredentials);
    EXPECT_EQ(Connect(), QUV_RT_ERR_GENERAL);
    EXPECT_THAT(m_device.session.Sessions(), IsEmpty());
    // A new behaviour replaces the whole earlier one, so only the closed port is left to fail the
    // connect.
    standin::SessionBehaviour withoutSessionPort;
    withoutSessionPort.sessionPortListens = false;
    m_device.session.SetBehaviour(withoutSessionPort);
    EXPECT_EQ(Connect(), ConnectionRefused);
    EXPECT_THAT(m_device.session.Sessions(), IsEmpty());

    m_device.session.SetBehaviour({});
    EXPECT_OK(Connect());
}

TEST_F(RuntimeLifeCycle, DisconnectAlwaysClosesAndReconnectGivesTheSameHandle)
{
    ConstructAndConnect();
    const UNUM32 first = m_hVCI;
    m_device.traffic.Script(CSerialize::SID_SESSION_STOP_SEND, standin::Fault::Result(7));
    // The device's refusal is passed on, yet the handle is closed all the same, as the next call
    // shows.
    EXPECT_EQ(RT(Disconnect)(first), 7u);
    EXPECT_EQ(RT(PendantReprogram)(first), QUV_RT_ERR_INVALID_HANDLE);
    // Disconnecting a closed handle succeeds, although other calls refuse it.
    EXPECT_OK(RT(Disconnect)(first));

    ASSERT_OK(Connect());
    // Within one Construct the same VCI gets its old number back; only a restart gives a new one.
    EXPECT_EQ(m_hVCI, first);
    EXPECT_OK(RT(PendantReprogram)(first));
}

TEST_F(RuntimeLifeCycle, DisconnectAfterALossTellsTheDeviceNothing)
{
    ConstructAndConnect();
    m_device.traffic.Script(CSerialize::SID_SET_IO_SEND, standin::Fault::Reset());
    ASSERT_EQ(RT(SetLED)(m_hVCI, 1, QUV_RT_LED_ON, 0), QUV_RT_ERR_COMMUNICATION_LOST);
    EXPECT_OK(RT(Disconnect)(m_hVCI));
    // The stop request is not sent once the connection is lost, so the device still counts one
    // session.
    EXPECT_EQ(m_device.traffic.Count(CSerialize::SID_SESSION_STOP_SEND), 0U);
    EXPECT_EQ(m_device.session.Sessions().size(), 1U) << "left to the device's timer";
}

TEST_F(RuntimeLifeCycle, LogShowsEachLayerAndWhichCheckFailed)
{
    ConstructAndConnect();
    // Must come before the calls below, whose results go unchecked because the log is what is
    // tested.
    ASSERT_OK(RT(SetLogging)(QUV_RT_SYSTEM_HANDLE, 4));
    UNUM32 number = 0;
    RT(SetAudio)(m_hVCI, QUV_RT_SPEAKER_ONE_SHOT, 3000, 2001, 0);
    RT(PwrSuspend)(m_hVCI, 0, &number);
    RT(GetConStatus)(m_hVCI, &number);
    // The null output must stop this call after its Entering line, hence the check that no Leaving
    // line exists.
    RT(GetA2D)(m_hVCI, 3, nullptr);

    const std::string log = ReadLibraryLog();
    // The number after the error name tells the checks of one method apart: 4 for SetAudio, 2 for
    // PwrSuspend, there followed by the rejected value.
    for (const char* line : {"INFO QuvRtSetAudio Entering hVCI = 0x00000001\n",
                             "ERR_ CVCIManager::SetAudio Leaving QUV_RT_ERR_INVALID_ARGUMENT 4\n",
                             "INFO QuvRtSetAudio Leaving iRet = 0x50000003\n",
                             "ERR_ CVCIManager::PwrSuspend Leaving QUV_RT_ERR_INVALID_ARGUMENT 2 0x00000000\n",
                             "INFO QuvRtGetConStatus Leaving iRet = 0x00000000, ConStatus = 0x00000006\n",
                             "INFO QuvRtGetA2D Entering hVCI = 0x00000001, uiInput = 3\n"})
        EXPECT_THAT(log, HasSubstr(line));
    EXPECT_THAT(log, Not(HasSubstr("QuvRtGetA2D Leaving")));
}

} // namespace
