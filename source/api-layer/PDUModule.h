#pragma once

#include "api-layer/ComLogicalLinkProxy.h"
#include "common/core/CallGate.h"

#include <map>
#include <memory>

/// The D-PDU module of a session: owns the links, and routes the application's operations and the device's events to
/// them. As a link handle, the undefined handle names the module itself.
///
/// Once the connection is lost, the operations that need the device give PDU_ERR_COMM_PC_TO_VCI_FAILED, while events,
/// states and last errors can still be read. The gate and the lock order are described at `CPDUManager`.
class CPDUModule : public CPDUBase, public IPDUEventCallback
{
public:
    static constexpr UNUM32 MaxCoPDataSize = 100'000'000;

    explicit CPDUModule(UNUM32 hMod) : CPDUBase(PDU_MODST_READY), m_hModule(hMod) {}

    /// Both must outlive the module.
    void Initialize(IPDUEventCallback& sink, IVehicleCommand& command);
    /// Leaves the module empty and not available, whatever the device answers.
    UNUM32 PDUModuleDisconnect();

    UNUM32 PDUCreateComLogicalLink(const CPDUResourceData* resource, UNUM32 resourceId, void* cllTag, UNUM32* phCLL,
                                   const CPDUFlagData* flags);
    UNUM32 PDUDestroyComLogicalLink(UNUM32 hCLL);
    UNUM32 PDUConnect(UNUM32 hCLL);
    UNUM32 PDUDisconnect(UNUM32 hCLL);
    UNUM32 PDUStartComPrimitive(UNUM32 hCLL, T_PDU_COPT type, UNUM32 size, const UNUM8* data,
                                const CPDUCoPCtrlData* control, void* copTag, UNUM32* phCoP);
    UNUM32 PDUCancelComPrimitive(UNUM32 hCLL, UNUM32 hCoP);
    UNUM32 PDUSetComParam(UNUM32 hCLL, const CPDUComParam& comParam);
    UNUM32 PDUGetComParam(UNUM32 hCLL, UNUM32 id, std::unique_ptr<CPDUComParam>& comParam);
    UNUM32 PDULockResource(UNUM32 hCLL, UNUM32 mask);
    UNUM32 PDUUnlockResource(UNUM32 hCLL, UNUM32 mask);
    UNUM32 PDUGetUniqueRespIdTable(UNUM32 hCLL, std::unique_ptr<CPDUUniqueRespIdTable>& table);
    UNUM32 PDUSetUniqueRespIdTable(UNUM32 hCLL, const CPDUUniqueRespIdTable& table);
    UNUM32 PDUIoCtl(UNUM32 hCLL, UNUM32 ioctlId, const CPDUDataItem* input, std::unique_ptr<CPDUDataItem>& output);
    UNUM32 PDUGetResourceStatus(CPDURscStatusItem& item);

    // These do not need the device.
    UNUM32 PDURegisterEventCallback(UNUM32 hCLL, CALLBACKFNC callback);
    UNUM32 PDUGetEventItem(UNUM32 hCLL, std::unique_ptr<CPDUEventItem>& item);
    UNUM32 PDUGetEventItems(UNUM32 hCLL, UNUM32& count, EventItems& items);
    UNUM32 PDUGetLastError(UNUM32 hCLL, UNUM32& code, UNUM32& hCoP, UNUM32& timestamp, UNUM32& extra);
    /// Of a link or a ComPrimitive; the session answers for the module.
    UNUM32 PDUGetStatus(UNUM32 hCLL, UNUM32 hCoP, UNUM32& status, UNUM32& timestamp, UNUM32& extra);

    // Calls from below. `hCLL` is the device's handle, and an item for an unknown link is dropped.
    void OnStatus(UNUM32 hCLL, std::unique_ptr<CPDUStatusItem> item);
    void OnError(UNUM32 hCLL, std::unique_ptr<CPDUErrorItem> item);
    void OnResult(UNUM32 hCLL, std::unique_ptr<CPDUResultItem> item);
    void OnInfo(UNUM32 hCLL, std::unique_ptr<CPDUInfoItem> item);
    void OnBulk(COnBulk_Send& record);
    /// At most once: the caller may hold one link's lock, and this takes that of every other.
    void SetConnectionLost();

    void OnPDUEvent(CALLBACKFNC callback, T_PDU_EVT_DATA eventType, UNUM32 hMod, UNUM32 hCLL, void* cllTag) override;

private:
    UNUM32 CanCommunicate();

    /// Runs `body` as a counted call, if the device can be reached.
    template <typename Body>
    UNUM32 DeviceCall(Body&& body);
    /// Invokes `operation` on the link with that external handle. The caller is counted.
    template <typename Operation, typename... Args>
    UNUM32 ToLink(UNUM32 hCLL, Operation operation, Args&&... args);
    /// The two together.
    template <typename Operation, typename... Args>
    UNUM32 LinkCall(UNUM32 hCLL, Operation operation, Args&&... args);

    // A link stays valid while the caller is counted.
    CComLogicalLinkProxy* GetComLogicalLinkOnExtHandle(UNUM32 hCLL);
    CComLogicalLinkProxy* GetComLogicalLinkOnIntHandle(UNUM32 hCLL);
    /// Takes a link out of both maps; null when another call has done so.
    std::unique_ptr<CComLogicalLinkProxy> TakeComLogicalLink(UNUM32 hCLL);

    void AddModuleEvent(std::unique_ptr<CPDUEventItem> item);
    void Clear();

    const UNUM32 m_hModule;
    IVehicleCommand* m_pIVehicleCommand = nullptr;
    IPDUEventCallback* m_pPDUEventCallback = nullptr;

    boost::recursive_mutex m_mutexAPI;
    CCallCounter m_CallCounter;

    boost::mutex m_mutexCLLMaps;
    std::map<UNUM32, std::unique_ptr<CComLogicalLinkProxy>> m_mapExtCLL;
    std::map<UNUM32, CComLogicalLinkProxy*> m_mapIntCLL;

    boost::mutex m_mutexCallback;
    CALLBACKFNC m_pfnEventCallback = nullptr; ///< also stands in for a link that has none

    CEventQueue m_EventQueue;
};
