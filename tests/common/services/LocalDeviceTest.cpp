#include "common/services/LocalDevice.h"

#include "common/core/ServiceUtilities.h"
#include "common/core/Utilities.h"
#include "common/core/VCITime.h"
#include "common/services/VCIService.h"
#include "standin/StandIn.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/FreshStart.h"
#include "tests/support/Waiting.h"

#include <gmock/gmock.h>

using standin::ConfigGroup::Vci;

namespace
{

constexpr UNUM32 ConfigRequest = CSerialize::SID_GET_CONFIG_SEND;
constexpr char Identity[] = "QUV-PDU-Client-shared";

TEST(LocalDevice, TheModuleTypeIsAskedForUntilThereIsOne)
{
    // A module type once learnt is kept for the rest of the process.
    if (!StartsItsProcess())
        return;
    standin::CStandIn device;
    UNUM32 type = 99;
    device.traffic.Script(ConfigRequest, standin::Fault::Reset());
    EXPECT_FALSE(CUtilities::GetModuleType(type));
    device.configuration.Config().Remove(Vci, "ModuleType");
    EXPECT_FALSE(CUtilities::GetModuleType(type));
    EXPECT_EQ(type, 99U);

    for (const auto& [text, expected] : {std::pair{"none", 0U}, {"7", 7U}, {"8", 7U}})
    {
        device.configuration.Config().Set(Vci, "ModuleType", text);
        EXPECT_TRUE(CUtilities::GetModuleType(type));
        EXPECT_EQ(type, expected);
    }
    EXPECT_THAT(
        device.traffic.Requests(),
        testing::AllOf(testing::SizeIs(4), testing::Each(testing::Field(&standin::Request::enciphered, false))));
}

TEST(LocalDevice, StartUpNeedsVersionAndDateButAlwaysStartsLogAndTime)
{
    standin::CStandIn device;
    standin::CGroupStore& config = device.configuration.Config();
    WriteDeviceFile("/etc/vci/config/client_runtime_log_enable");

    device.traffic.Script(ConfigRequest, standin::Fault::Close());
    EXPECT_EQ(StartUpLibrary(Identity), 0U);
    EXPECT_THAT(ReadFileLog(), testing::HasSubstr("Starting"));
    const UNUM32 time = IVCITime::GetVCITime()->GetTime();
    EXPECT_TRUE(WaitUntil([time] { return IVCITime::GetVCITime()->GetTime() != time; }));

    EXPECT_EQ(StartUpLibrary(Identity), device.settings.productVersion);
    config.Set(Vci, "ProductVersion", " 3000000000.1");
    EXPECT_EQ(StartUpLibrary(Identity), 3000000000U);
    config.Remove(Vci, "ProductDate");
    EXPECT_EQ(StartUpLibrary(Identity), 0U);
    config.Set(Vci, "ProductDate", "");
    config.Remove(Vci, "ProductVersion");
    EXPECT_EQ(StartUpLibrary(Identity), 0U);
}

TEST(LocalDevice, TheStartTypeLetsAToolInTmpStandIn)
{
    WriteDeviceScript("/usr/local/bin/linuxvars_read", "echo TOOL=installed");
    WriteDeviceScript("/tmp/linuxvars_read", "echo TOOL=replacement");
    CVCIService::m_uiStartType = 1;

    std::string value;
    EXPECT_EQ(CServiceUtilities::GetServiceUtilities()->ReadLinuxVars("TOOL", value), 0);
    EXPECT_EQ(value, "replacement");
}

} // namespace
