#pragma once

#include "common/core/Log.h"

#include <exception>

#include <cxxabi.h>

/// Runs the body of the exported function `name`. An exception must not cross the C interface: it is logged and
/// becomes `failure`.
template <typename Result, typename Body>
Result GuardExport(const char* name, Result failure, Body&& body)
{
    try
    {
        return static_cast<Result>(body());
    }
    catch (const abi::__forced_unwind&)
    {
        throw; // the host is cancelling this thread
    }
    catch (const std::exception& error)
    {
        LogError("%s failed with an exception: %s", name, error.what());
    }
    catch (...)
    {
        LogError("%s failed with an exception", name);
    }
    return failure;
}

/// Runs the work of the destructor `name`. A destructor must not throw: an exception is logged and goes no further.
template <typename Body>
void GuardDestructor(const char* name, Body&& body) noexcept
{
    try
    {
        body();
    }
    catch (const std::exception& error)
    {
        LogError("%s failed with an exception: %s", name, error.what());
    }
    catch (...)
    {
        LogError("%s failed with an exception", name);
    }
}
