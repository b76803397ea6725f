#include "common/core/ServiceUtilities.h"
#include "platform/Platform.h"
#include "tests/support/DeviceRoot.h"

#include <gmock/gmock.h>

TEST(BusLogging, CommandsRunInOptionOrderPastGapsAndFailures)
{
    const std::string record = " >> " + platform::DevicePath("/tmp/ran");
    std::string file;
    for (const std::string bus : {"J1850", "UART", "UBP"})
    {
        file += "[" + bus + "]\n";
        file += "EnableLogOption-5 = echo " + bus + " on" + record + "\n";
        file += "EnableLogOption-2 = \"echo first" + record + "; false\"\n";
        file += "DisableLogOption-1 = echo " + bus + " off" + record + "\n";
    }
    WriteDeviceFile("/usr/local/data/host-info/logging-config.ini", file);

    for (const UNUM32 category : {LogCategory::J1850, LogCategory::Pdu, LogCategory::Uart, LogCategory::Ubp})
    {
        CServiceUtilities::GetServiceUtilities()->EnableLogging(category, true, false);
        CServiceUtilities::GetServiceUtilities()->EnableLogging(category, false, false);
    }
    EXPECT_EQ(ReadDeviceFile("/tmp/ran"),
              "first\nJ1850 on\nJ1850 off\nfirst\nUART on\nUART off\nfirst\nUBP on\nUBP off\n");
}

TEST(BusLogging, BusWithoutCommandsIsSwitchedWithAWarning)
{
    StartFileLog();
    CServiceUtilities::GetServiceUtilities()->EnableLogging(LogCategory::Uart, true, false);

    EXPECT_THAT(ReadFileLog(), testing::EndsWith("WARN UTL___::EnableLogging UART Logging but no Enable Command\n"));
    EXPECT_TRUE(DeviceFileExists("/etc/vci/config/uart_log_enable"));
}
