#pragma once

#include "qorn/Types.h"

#include <string>
#include <vector>

/// The shell commands that switch the logging of a bus on and off, from logging-config.ini. A command that holds ";" or
/// "#" must be quoted there, or the rest of it counts as a comment.
/// It has no lock: once built it is only read.
class CLoggingConfig
{
public:
    static CLoggingConfig* GetLoggingConfig();

    CLoggingConfig() { LoadConfig(); }
    virtual ~CLoggingConfig() = default;

    /// Returns -1 and changes nothing when the file cannot be loaded.
    int LoadConfig();

    // Each returns the first of `count` commands, in the order of their option numbers. None of them is empty.
    const std::string* GetEnableJ1850LogOption(UNUM32& count) const { return Expose(m_j1850.enable, count); }
    const std::string* GetDisableJ1850LogOption(UNUM32& count) const { return Expose(m_j1850.disable, count); }
    const std::string* GetEnableUartLogOption(UNUM32& count) const { return Expose(m_uart.enable, count); }
    const std::string* GetDisableUartLogOption(UNUM32& count) const { return Expose(m_uart.disable, count); }
    const std::string* GetEnableUbpLogOption(UNUM32& count) const { return Expose(m_ubp.enable, count); }
    const std::string* GetDisableUbpLogOption(UNUM32& count) const { return Expose(m_ubp.disable, count); }

private:
    struct BusCommands
    {
        std::vector<std::string> enable;
        std::vector<std::string> disable;
    };

    static const std::string* Expose(const std::vector<std::string>& commands, UNUM32& count);

    BusCommands m_j1850;
    BusCommands m_uart;
    BusCommands m_ubp;
};
