// The three libraries in one process, as a workshop program loads them.
#include "qorn/PassThru.h"
#include "qorn/RuntimeApi.h"
#include "standin/StandIn.h"
#include "tests/support/DeviceRoot.h"
#include "tests/system/pdu/PduLibrary.h"

#include "tests/support/Project.h"

#include <gmock/gmock.h>

#include <dlfcn.h>

namespace
{

/// Puts a loaded library into the process's global scope, where it is for a program linked against it. A library
/// loaded later then binds to what that one exports before it binds to its own.
class CGlobalScope
{
public:
    explicit CGlobalScope(const std::string& name)
        : m_pHandle(dlopen(BuildPath("lib/" + name).c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_GLOBAL))
    {
        if (!m_pHandle)
            throw std::runtime_error(dlerror());
    }
    ~CGlobalScope() { dlclose(m_pHandle); }

    CGlobalScope(const CGlobalScope&) = delete;
    CGlobalScope& operator=(const CGlobalScope&) = delete;

private:
    void* m_pHandle;
};

#define RT(name) LIBRARY_FUNCTION(runtime, QuvRt##name)
#define J2534(name) LIBRARY_FUNCTION(passThru, name)

TEST(Libraries, RunSideBySideAndEachKeepsItsOwnState)
{
    MakeDeviceDirectory("/etc/vci/config");
    const standin::CStandIn device;
    const UNUM32 serial = device.settings.serialNumber;
    const CPduLibrary pdu;
    const CGlobalScope pduForAll(CPduLibrary::FileName);
    const CLoadedLibrary runtime("libqorn-vci-rt-p.so");
    const CLoadedLibrary passThru("libqorn4j32.so");

    // Each library's identification client and session bookkeeping are its own, so neither start refuses the other.
    ASSERT_EQ(pdu.VCIAPIConstruct(nullptr), 0U);
    UNUM32 hMod = 0;
    UNUM32 sessionId = 0;
    ASSERT_EQ(pdu.VCIConnect(serial, VCI_IF_LOCAL, nullptr, 0, nullptr, &hMod, &sessionId), 0U);
    ASSERT_EQ(RT(Construct)(nullptr), 0U);
    UNUM32 hVCI = 0;
    ASSERT_EQ(RT(Connect)(serial, VCI_IF_LOCAL, &hVCI), 0U);
    EXPECT_EQ(device.session.Sessions().size(), 2U);

    J2534_ULONG deviceId = 0;
    ASSERT_EQ(J2534(PassThruOpen)(nullptr, &deviceId), STATUS_NOERROR);
    EXPECT_EQ(RT(SetLED)(hVCI, 2, QUV_RT_LED_BLINK, 3), 0U);
    EXPECT_EQ(J2534(PassThruClose)(deviceId), STATUS_NOERROR);

    UNUM32 control = 0;
    UNUM32 frequency = 0;
    EXPECT_EQ(RT(GetLED)(hVCI, 2, &control, &frequency), 0U);
    EXPECT_EQ(control, UNUM32{QUV_RT_LED_BLINK});
    EXPECT_EQ(frequency, 3U);

    // Stopping the runtime leaves the other library's connection as it was.
    EXPECT_EQ(RT(Destruct)(), 0U);
    EXPECT_EQ(RT(Destruct)(), UNUM32{QUV_RT_ERR_NOT_CONSTRUCTED});
    EXPECT_EQ(device.session.Sessions(), std::vector<UNUM32>{sessionId});
    EXPECT_EQ(pdu.VCISetLED(hMod, VCI_LED_1, VCI_LED_ON), 0U);
    EXPECT_EQ(pdu.VCIDisconnect(hMod), 0U);
    EXPECT_EQ(pdu.VCIAPIDestruct(), 0U);

    // And the runtime starts again once the other has gone.
    ASSERT_EQ(RT(Construct)(nullptr), 0U);
    ASSERT_EQ(RT(Connect)(serial, VCI_IF_LOCAL, &hVCI), 0U);
    EXPECT_EQ(RT(GetLED)(hVCI, 2, &control, &frequency), 0U);
    EXPECT_EQ(control, UNUM32{QUV_RT_LED_BLINK});
    EXPECT_EQ(RT(Destruct)(), 0U);
    EXPECT_THAT(device.session.Sessions(), testing::IsEmpty());
}

} // namespace
