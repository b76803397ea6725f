#pragma once

#include <string_view>

#include <cxxabi.h>

/// Where the logging framework reports its own faults: standard output, with no line end added.
class CSelfLog
{
public:
    virtual ~CSelfLog() = default;

    static void Error(std::string_view text);
    static void Debug(std::string_view text);

    /// Runs `action`. If that throws, reports `failure` and returns false.
    template <typename Action>
    static bool Guard(std::string_view failure, Action&& action)
    {
        try
        {
            action();
            return true;
        }
        catch (const abi::__forced_unwind&)
        {
            throw; // the host is cancelling this thread
        }
        catch (...)
        {
            Error(failure);
            return false;
        }
    }
};
