#pragma once

#include "qorn/Types.h"

#include <memory>

class CContext;
class CPDUCoPCtrlData;
class CPDUComParam;
class CPDUDataItem;
class CPDUFlagData;
class CPDUResourceData;
class CPDURscStatusItem;
class CPDUUniqueRespIdTable;
class IVehicleResponse;

/// The D-PDU side of a command transport. Handles of links and ComPrimitives are the device's.
///
/// Any thread may send a command; each blocks for one exchange, and they run one at a time. A result is 0, the
/// device's own, a `TransportError`, or `TransportError::CommunicationLost` once the device is gone. The command that
/// finds it gone calls `IVCIResponse::OnVCIEvent` before it returns.
///
/// A handle or time stamp output is left alone by a command that is refused, and 0 after any other failure. An object
/// output is replaced when the reply carries an object, also with a failure, and else left alone, also with result 0.
class IVehicleCommand
{
public:
    virtual ~IVehicleCommand() = default;

    /// `vehicleResponse` must stay until `ModuleDisconnect` has returned 0 or the transport is gone.
    virtual UNUM32 Initialize(CContext* context, IVehicleResponse* vehicleResponse) = 0;

    /// Ends the module on the device and closes its connections; the session stays open. It waits for the sinks, so the
    /// caller must hold no lock that they take.
    virtual UNUM32 ModuleDisconnect() = 0;

    /// Starts the PDU application and connects to it. After an attempt that left connections behind it closes those
    /// first, and then waits for the sinks as `ModuleDisconnect` does. An attempt that fails on the wire of a service
    /// ends the session and reports its loss before it returns.
    virtual UNUM32 StartPDU() = 0;

    /// Either pointer may be null.
    virtual UNUM32 CreateComLogicalLink(const CPDUResourceData* resourceData, unsigned int resourceId,
                                        const CPDUFlagData* flagData, unsigned int& hCLL) = 0;
    virtual UNUM32 DestroyComLogicalLink(unsigned int hCLL) = 0;
    virtual UNUM32 LockRsc(unsigned int hCLL, unsigned int lockMask) = 0;
    virtual UNUM32 UnlockRsc(unsigned int hCLL, unsigned int lockMask) = 0;
    virtual UNUM32 GetComParam(unsigned int hCLL, unsigned int comParamId, std::unique_ptr<CPDUComParam>& comParam) = 0;
    virtual UNUM32 SetComParam(unsigned int hCLL, const CPDUComParam& comParam) = 0;
    virtual UNUM32 GetUniqueRespIdTable(unsigned int hCLL, std::unique_ptr<CPDUUniqueRespIdTable>& table) = 0;
    virtual UNUM32 SetUniqueRespIdTable(unsigned int hCLL, const CPDUUniqueRespIdTable& table) = 0;
    virtual UNUM32 Connect(unsigned int hCLL, unsigned int& timestamp) = 0;
    virtual UNUM32 Disconnect(unsigned int hCLL, unsigned int& timestamp) = 0;

    /// `ctrlData` may be null, and so may `data` when its size is 0.
    virtual UNUM32 StartComPrimitive(unsigned int hCLL, unsigned int type, unsigned int dataSize,
                                     const unsigned char* data, const CPDUCoPCtrlData* ctrlData,
                                     unsigned int& hCoP) = 0;
    virtual UNUM32 CancelComPrimitive(unsigned int hCLL, unsigned int hCoP) = 0;

    /// `input` may be null. `timestamp` is never written.
    virtual UNUM32 IOCtl(unsigned int hTarget, unsigned int ioctlId, const CPDUDataItem* input,
                         std::unique_ptr<CPDUDataItem>& output, unsigned int& timestamp) = 0;

    /// `item` is both the question and the answer.
    virtual UNUM32 GetResourceStatus(CPDURscStatusItem& item) = 0;
};
