#include "common/logging/LoggingConfig.h"

#include "common/core/IniFile.h"
#include "common/core/ProcessObject.h"
#include "common/core/ServiceUtilities.h"
#include "platform/Platform.h"

namespace
{
constexpr int OptionCount = 5;

std::vector<std::string> ReadCommands(const CIniFile& file, const std::string& keyPrefix)
{
    std::vector<std::string> commands;
    for (int option = 1; option <= OptionCount; ++option)
    {
        std::string command = file.Get(keyPrefix + std::to_string(option), "");
        if (!command.empty())
            commands.push_back(std::move(command));
    }
    return commands;
}
} // namespace

CLoggingConfig* CLoggingConfig::GetLoggingConfig()
{
    static CProcessObject<CLoggingConfig> config;
    return config.Get();
}

int CLoggingConfig::LoadConfig()
{
    const CIniFile file(platform::DevicePath(DeviceDirectory::PermanentHostInfo) + "/logging-config.ini");
    if (!file.IsLoaded())
        return -1;

    const auto readBus = [&](const std::string& section) {
        return BusCommands{ReadCommands(file, section + ":EnableLogOption-"),
                           ReadCommands(file, section + ":DisableLogOption-")};
    };
    m_j1850 = readBus("J1850");
    m_uart = readBus("UART");
    m_ubp = readBus("UBP");
    return 0;
}

const std::string* CLoggingConfig::Expose(const std::vector<std::string>& commands, UNUM32& count)
{
    count = static_cast<UNUM32>(commands.size());
    return commands.data();
}
