#pragma once

#include "api-layer/ComPrimitiveProxy.h"
#include "api-layer/EventQueue.h"
#include "api-layer/PDUEventCallback.h"
#include "common/core/Locks.h"
#include "common/transport/VehicleCommand.h"
#include "pdu-data/VehicleResponses.h"

#include <map>
#include <memory>

/// The library's side of a ComLogicalLink on the device: forwards the application's operations, and turns what the
/// device pushes into the link's events. The application sees external handles only, the device internal ones.
///
/// A failure is returned as it came and, unless it is PDU_ERR_EVENT_QUEUE_EMPTY or PDU_ERR_ID_NOT_SUPPORTED, becomes
/// the link's last error.
class CComLogicalLinkProxy : public CPDUBase
{
public:
    explicit CComLogicalLinkProxy(UNUM32 hMod) : CPDUBase(PDU_CLLST_OFFLINE), m_hModule(hMod) {}

    static UNUM32 GetNewExtCLLHandle() { return m_uiNextExtCLLHandle.Next(); }

    /// Creates the link on the device. `command` and `sink` must outlive the proxy; `resource` and `flags` may be null.
    UNUM32 Initialize(IVehicleCommand& command, IPDUEventCallback& sink, const CPDUResourceData* resource,
                      UNUM32 resourceId, void* linkTag, const CPDUFlagData* flags);
    UNUM32 DestroyComLogicalLink();

    UNUM32 GetExtHandle() const { return m_hExternal; }
    UNUM32 GetIntHandle() const { return m_hInternal; }

    UNUM32 Connect();
    UNUM32 Disconnect();

    /// A start that the device refuses leaves its used-up handle in `*phCoP`.
    UNUM32 StartComPrimitive(T_PDU_COPT type, UNUM32 size, const UNUM8* data, const CPDUCoPCtrlData* control,
                             void* copTag, UNUM32* phCoP);
    /// The ComPrimitive stays until the device reports its end.
    UNUM32 CancelComPrimitive(UNUM32 hCoP);

    using CPDUBase::GetStatus;
    /// Of a ComPrimitive, or of the link for the undefined handle.
    UNUM32 GetStatus(UNUM32 hCoP, UNUM32& status, UNUM32& timestamp, UNUM32& extra);

    UNUM32 IoCtl(UNUM32 ioctlId, const CPDUDataItem* input, std::unique_ptr<CPDUDataItem>& output);

    UNUM32 GetComParam(UNUM32 id, std::unique_ptr<CPDUComParam>& comParam);
    UNUM32 SetComParam(const CPDUComParam& comParam);
    UNUM32 GetUniqueRespIdTable(std::unique_ptr<CPDUUniqueRespIdTable>& table);
    UNUM32 SetUniqueRespIdTable(const CPDUUniqueRespIdTable& table);
    UNUM32 LockResource(UNUM32 mask);
    UNUM32 UnLockResource(UNUM32 mask);

    UNUM32 RegisterEventCallback(CALLBACKFNC callback);
    UNUM32 GetEventItem(std::unique_ptr<CPDUEventItem>& item);
    UNUM32 GetEventItems(UNUM32& count, EventItems& items);

    // What the device pushes, on the event socket's thread.
    void OnResult(std::unique_ptr<CPDUResultItem> item);
    void OnStatus(std::unique_ptr<CPDUStatusItem> item);
    void OnError(std::unique_ptr<CPDUErrorItem> item);
    void OnInfo(std::unique_ptr<CPDUInfoItem> item);
    void OnBulk(COnBulk_Send& record);

    /// Cancels the ComPrimitives and takes the link offline for good.
    void SetConnectionLost();

private:
    bool IsOffline() const { return GetStatus() == PDU_CLLST_OFFLINE; }

    UNUM32 IoCtlWithoutData(UNUM32 ioctlId);
    UNUM32 ClearTxQueue();
    UNUM32 ClearRxQueue();
    UNUM32 ClearTxPending();
    UNUM32 SetEventQueueProperties(const CPDUDataItem* properties);

    // The rest expects the link lock to be held. A bool result says whether the application is to be told.

    CComPrimitiveProxy* GetComPrimitiveOnExtHandle(UNUM32 hCoP) const;
    CComPrimitiveProxy* GetComPrimitiveOnIntHandle(UNUM32 hCoP) const;
    /// Gives `item` the handle and tag of the running ComPrimitive that it names; null when there is none.
    CComPrimitiveProxy* Translate(PDU_EVENT_ITEM& item) const;

    bool _OnResult(std::unique_ptr<CPDUResultItem> item);
    bool _OnStatus(std::unique_ptr<CPDUStatusItem> item);
    bool _OnError(std::unique_ptr<CPDUErrorItem> item);
    bool _OnInfo(std::unique_ptr<CPDUInfoItem> item);
    bool Dispatch(std::unique_ptr<CPDUEventItem> item);

    bool AddStatusItem(T_PDU_STATUS status, UNUM32 extra, UNUM32 timestamp, UNUM32 hCoP, void* tag);
    void NotifyIf(bool due);
    void ChangeState(T_PDU_STATUS status, UNUM32 timestamp);
    void CancelAllComPrimitives(UNUM32 timestamp);
    void DestroyAllComPrimitives();
    void Clear();

    static inline CHandleCounter m_uiNextExtCLLHandle;

    // Fixed by `Initialize`.
    IVehicleCommand* m_pIVehicleCommand = nullptr;
    IPDUEventCallback* m_pEventSink = nullptr;
    void* m_pTag = nullptr;
    const UNUM32 m_hModule;
    UNUM32 m_hExternal = PDU_HANDLE_UNDEF;
    UNUM32 m_hInternal = PDU_HANDLE_UNDEF;

    /// Guards what follows and the changes of state. Recursive, because a `StartComPrimitive` that finds the device
    /// gone comes back as `SetConnectionLost`.
    boost::recursive_mutex m_mutexLink;
    std::map<UNUM32, std::unique_ptr<CComPrimitiveProxy>> m_mapExtCoP;
    std::map<UNUM32, CComPrimitiveProxy*> m_mapIntCoP;
    CALLBACKFNC m_pfnEventCallback = nullptr;
    CEventQueue m_EventQueue;
    bool m_bConnectionLost = false;
};
