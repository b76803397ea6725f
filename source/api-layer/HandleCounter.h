#pragma once

#include "qorn/PDUCodes.h"

#include <atomic>

/// A process-wide source of handles, from 1 upward. It never gives the undefined handle.
class CHandleCounter
{
public:
    UNUM32 Next()
    {
        const UNUM32 handle = m_uiNext++;
        return handle != PDU_HANDLE_UNDEF ? handle : m_uiNext++;
    }

private:
    std::atomic<UNUM32> m_uiNext{1};
};
