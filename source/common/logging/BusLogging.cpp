#include "common/core/ServiceUtilities.h"
#include "common/logging/LoggingConfig.h"

namespace
{
using CommandGetter = const std::string* (CLoggingConfig::*)(UNUM32&) const;

struct Bus
{
    UNUM32 category;
    const char* name;
    CommandGetter getEnableCommands;
    CommandGetter getDisableCommands;
};

constexpr Bus Buses[] = {
    {LogCategory::J1850, "J1850", &CLoggingConfig::GetEnableJ1850LogOption, &CLoggingConfig::GetDisableJ1850LogOption},
    {LogCategory::Uart, "UART", &CLoggingConfig::GetEnableUartLogOption, &CLoggingConfig::GetDisableUartLogOption},
    {LogCategory::Ubp, "UBP", &CLoggingConfig::GetEnableUbpLogOption, &CLoggingConfig::GetDisableUbpLogOption},
};
} // namespace

/// Does nothing for a category that is no bus. A command that fails does not stop the following ones.
void CServiceUtilities::RunBusLoggingCommands(UNUM32 category, bool enable)
{
    for (const Bus& bus : Buses)
    {
        if (bus.category != category)
            continue;

        const CommandGetter getCommands = enable ? bus.getEnableCommands : bus.getDisableCommands;
        UNUM32 count = 0;
        const std::string* commands = (CLoggingConfig::GetLoggingConfig()->*getCommands)(count);
        if (count == 0)
            LogWarn("UTL___::EnableLogging %s Logging but no %s Command", bus.name, enable ? "Enable" : "Disable");
        for (UNUM32 i = 0; i < count; ++i)
            SystemCall(commands[i]);
    }
}
