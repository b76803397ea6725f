#pragma once

#include "qorn/PDUCodes.h"
#include "qorn/PassThru.h"

#include <atomic>

/// Base of every pass-thru class: the library's error state, its log and the typing of ProtocolIDs.
///
/// A location code 0xMMFFSSSS names the place of a failure by class (MM), operation (FF) and step (SSSS). Users see
/// these codes in PassThruGetLastError, so they stay as they are, also where an operation borrows another's.
class CJ2534
{
public:
    /// Logs a failure and returns `status`. With `record` it becomes the failure that PassThruGetLastError describes.
    static J2534_LONG J2534LogError(const char* function, const char* message, J2534_LONG status, UNUM32 location,
                                    UNUM32 pduError, bool record);
    static void J2534LogEntry(const char* function);
    /// Returns STATUS_NOERROR.
    static J2534_LONG J2534LogExit(const char* function);
    static void J2534LogDebug(const char* function, const char* text);

    static void SetVciLogger(bool enable) { m_bVCILogger = enable; }
    static bool IsLogging() { return m_bVCILogger.load(std::memory_order_relaxed); }

    static J2534_LONG PassThruGetLastError(char* pDescription);

    /// True from the call that returned ERR_DEVICE_NOT_CONNECTED until the next open or close.
    static bool IsDisconnectedState() { return m_lJ2534LastError == ERR_DEVICE_NOT_CONNECTED; }
    /// Stores and returns `status`.
    static J2534_LONG SetLastError(J2534_LONG status);
    /// Like SetLastError, but never ends the disconnected state, which another thread may have begun meanwhile.
    static J2534_LONG UpdateLastError(J2534_LONG status);

    /// Folds a ProtocolID to the type that selects its channel class. An unknown one is its own type.
    static J2534_LONG GetProtocolType(UNUM32 protocolId, UNUM32* pType);
    /// `pName` needs room for 16 characters.
    static J2534_LONG GetProtocolName(UNUM32 protocolId, char* pName);
    static J2534_LONG ValidatePointer(const void* pointer);

    J2534_LONG SetProtocolType(UNUM32 protocolId);
    UNUM32 GetProtocolType() const { return m_ulProtocolType; }
    UNUM32 GetID() const { return m_ulID; }

protected:
    static UNUM32 DrawID() { return m_ulNextID++; }

    UNUM32 m_ulID = 0;
    UNUM32 m_ulProtocolType = 0;

private:
    static inline std::atomic<J2534_LONG> m_lJ2534LastError{STATUS_NOERROR};
    static inline std::atomic<bool> m_bVCILogger{false};
    static inline std::atomic<UNUM32> m_ulNextID{1};
};
