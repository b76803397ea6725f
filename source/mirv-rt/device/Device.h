#pragma once

#include "qorn/RuntimeTypes.h"

#include <atomic>
#include <string>

/// A `VCI_MODULE_STATE` of the device services: the VCI answers but does not run its normal firmware.
constexpr UNUM32 ModuleStateNotReady = 3;

/// The VCI that a device manager is connected to. It changes under the device lock; the atomic members may be read
/// without that lock.
class CDevice
{
public:
    int Initialize(UNUM32 serialNumber, UNUM32 sessionId, const std::string& addr, const std::string& bindAddr,
                   UNUM32 ifType, bool legacy, UNUM32 moduleState, bool simulated);
    /// Leaves the two addresses as they are.
    int UnInitialize();

    // Neither a simulated nor a legacy VCI has a session.
    bool m_bSimulated = false;
    bool m_bLegacy = false;

    bool m_bLocating = false;
    std::atomic<bool> m_bDisconnecting{false};
    std::atomic<UNUM32> m_uiSerialNumber{0}; ///< 0 while nothing is connected
    std::atomic<UNUM32> m_uiSessionId{0};
    UNUM32 m_uiState = QUV_RT_STATE_READY; ///< a `QUV_RT_VCI_STATE`
    std::string m_strAddr;
    std::string m_strBindAddr;
    UNUM32 m_uiIfType = 0;
};
