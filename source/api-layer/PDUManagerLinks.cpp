// The D-PDU operations on links and ComPrimitives. Each lists the codes that applications can expect from it; all
// others become PDU_ERR_FCT_FAILED.

#include "api-layer/PDUManager.h"

#include "api-layer/IoCtlIds.h"
#include "pdu-data/PDUCoPCtrlData.h"
#include "pdu-data/PDUComParamUtil.h"
#include "pdu-data/PDUDataItem.h"
#include "pdu-data/PDUFlagData.h"
#include "pdu-data/PDUResourceData.h"
#include "pdu-data/PDUUniqueRespIdTable.h"

#include <algorithm>
#include <optional>

namespace
{

/// The library's copy of a structure that the application may leave out.
template <typename Holder>
class COptionalCopy
{
public:
    template <typename Data>
    bool Set(const Data* data)
    {
        return !data || m_holder.emplace().SetPDUData(data);
    }

    const Holder* Get() const { return m_holder ? &*m_holder : nullptr; }

private:
    std::optional<Holder> m_holder;
};

/// A success without the object that was asked for is a failure.
template <typename Item>
UNUM32 Require(UNUM32 result, const std::unique_ptr<Item>& item)
{
    return result == PDU_STATUS_NOERROR && !item ? UNUM32{PDU_ERR_FCT_FAILED} : result;
}

T_PDU_ERROR FilterIoCtl(UNUM32 ioctlId, UNUM32 result)
{
    const auto allow = [result](std::initializer_list<T_PDU_ERROR> codes) -> T_PDU_ERROR {
        if (result == PDU_ERR_ID_NOT_SUPPORTED || std::find(codes.begin(), codes.end(), result) != codes.end())
            return result;
        return PDU_ERR_FCT_FAILED;
    };
    constexpr T_PDU_ERROR Lost = PDU_ERR_COMM_PC_TO_VCI_FAILED;
    constexpr T_PDU_ERROR NotConstructed = PDU_ERR_PDUAPI_NOT_CONSTRUCTED;
    constexpr T_PDU_ERROR BadParameters = PDU_ERR_INVALID_PARAMETERS;
    constexpr T_PDU_ERROR BadHandle = PDU_ERR_INVALID_HANDLE;

    switch (ioctlId)
    {
    case IoCtlId::ClearTxQueue:
    case IoCtlId::SuspendTxQueue:
    case IoCtlId::ResumeTxQueue:
    case IoCtlId::ClearRxQueue:
    case IoCtlId::ClearMsgFilter:
    case IoCtlId::SendBreak:
    case IoCtlId::ClearTxPending:
        return allow({Lost, NotConstructed, BadHandle});
    case IoCtlId::ReadVBatt:
    case IoCtlId::ReadProgVoltage:
    case IoCtlId::StartMsgFilter:
    case IoCtlId::StopMsgFilter:
        return allow({Lost, NotConstructed, BadParameters, BadHandle});
    case IoCtlId::SetProgVoltage:
        return allow({Lost, NotConstructed, BadParameters, BadHandle, PDU_ERR_RESOURCE_BUSY,
                      PDU_ERR_VOLTAGE_NOT_SUPPORTED, PDU_ERR_MUX_RSC_NOT_SUPPORTED});
    case IoCtlId::Generic:
    case IoCtlId::SetBufferSize:
        return allow({Lost, BadParameters});
    case IoCtlId::GetCableId:
        return allow({Lost, NotConstructed, BadParameters, PDU_ERR_CABLE_UNKNOWN, PDU_ERR_NO_CABLE_DETECTED});
    case IoCtlId::SetEventQueueProperties:
        return allow({NotConstructed, BadParameters, BadHandle, PDU_ERR_CLL_CONNECTED});
    case IoCtlId::ReadIgnitionSenseState:
        return allow({Lost, NotConstructed, BadParameters});
    default:
        return PDU_ERR_FCT_FAILED;
    }
}

} // namespace

T_PDU_ERROR CPDUManager::PDUCreateComLogicalLink(UNUM32 hMod, const PDU_RSC_DATA* resourceData, UNUM32 resourceId,
                                                 void* cllTag, UNUM32* phCLL, const PDU_FLAG_DATA* flagData)
{
    const Allowed allowed = {PDU_ERR_COMM_PC_TO_VCI_FAILED, PDU_ERR_RESOURCE_BUSY, PDU_ERR_INVALID_PARAMETERS,
                             PDU_ERR_INVALID_HANDLE, PDU_ERR_MODULE_NOT_CONNECTED};
    return PDUCall([&]() -> T_PDU_ERROR {
        if (!phCLL)
            return PDU_ERR_INVALID_PARAMETERS;
        CVCI* session = GetVCI(hMod);
        if (!session)
            return PDU_ERR_INVALID_HANDLE;

        COptionalCopy<CPDUResourceData> resource;
        COptionalCopy<CPDUFlagData> flags;
        if (!resource.Set(resourceData) || !flags.Set(flagData))
            return PDU_ERR_INVALID_PARAMETERS;
        return Filter(session->PDUCreateComLogicalLink(resource.Get(), resourceId, cllTag, phCLL, flags.Get()),
                      allowed);
    });
}

T_PDU_ERROR CPDUManager::PDUDestroyComLogicalLink(UNUM32 hMod, UNUM32 hCLL)
{
    const Allowed allowed = {PDU_ERR_COMM_PC_TO_VCI_FAILED, PDU_ERR_INVALID_HANDLE, PDU_ERR_MODULE_NOT_CONNECTED};
    bool tried = false;
    const T_PDU_ERROR result = PDUCall([&] {
        return ToSession(hMod, allowed, [&](CVCI& session) {
            tried = true;
            return session.PDUDestroyComLogicalLink(hCLL);
        });
    });
    if (tried)
        ClearPDUCallbacks(hMod, hCLL);
    return result;
}

T_PDU_ERROR CPDUManager::PDUConnect(UNUM32 hMod, UNUM32 hCLL)
{
    const Allowed allowed = {PDU_ERR_COMM_PC_TO_VCI_FAILED, PDU_ERR_INVALID_HANDLE, PDU_ERR_CLL_CONNECTED,
                             PDU_ERR_MODULE_NOT_CONNECTED};
    return PDUCall([&] { return ToSession(hMod, allowed, &CVCI::PDUConnect, hCLL); });
}

T_PDU_ERROR CPDUManager::PDUDisconnect(UNUM32 hMod, UNUM32 hCLL)
{
    const Allowed allowed = {PDU_ERR_COMM_PC_TO_VCI_FAILED, PDU_ERR_CLL_NOT_CONNECTED, PDU_ERR_INVALID_HANDLE,
                             PDU_ERR_MODULE_NOT_CONNECTED};
    return PDUCall([&] { return ToSession(hMod, allowed, &CVCI::PDUDisconnect, hCLL); });
}

T_PDU_ERROR CPDUManager::PDULockResource(UNUM32 hMod, UNUM32 hCLL, UNUM32 lockMask)
{
    const Allowed allowed = {PDU_ERR_INVALID_HANDLE, PDU_ERR_RSC_LOCKED, PDU_ERR_MODULE_NOT_CONNECTED};
    return PDUCall([&] { return ToSession(hMod, allowed, &CVCI::PDULockResource, hCLL, lockMask); });
}

T_PDU_ERROR CPDUManager::PDUUnlockResource(UNUM32 hMod, UNUM32 hCLL, UNUM32 lockMask)
{
    const Allowed allowed = {PDU_ERR_INVALID_HANDLE, PDU_ERR_RSC_LOCKED_BY_OTHER_CLL, PDU_ERR_RSC_NOT_LOCKED,
                             PDU_ERR_MODULE_NOT_CONNECTED};
    return PDUCall([&] { return ToSession(hMod, allowed, &CVCI::PDUUnlockResource, hCLL, lockMask); });
}

T_PDU_ERROR CPDUManager::PDUStartComPrimitive(UNUM32 hMod, UNUM32 hCLL, T_PDU_COPT type, UNUM32 size, const UNUM8* data,
                                              const PDU_COP_CTRL_DATA* controlData, void* copTag, UNUM32* phCoP)
{
    const Allowed allowed = {
        PDU_ERR_COMM_PC_TO_VCI_FAILED, PDU_ERR_CLL_NOT_CONNECTED,       PDU_ERR_CLL_NOT_STARTED,
        PDU_ERR_INVALID_PARAMETERS,    PDU_ERR_INVALID_HANDLE,          PDU_ERR_TX_QUEUE_FULL,
        PDU_ERR_TEMPPARAM_NOT_ALLOWED, PDU_ERR_RSC_LOCKED_BY_OTHER_CLL, PDU_ERR_MODULE_NOT_CONNECTED};
    return PDUCall([&]() -> T_PDU_ERROR {
        COptionalCopy<CPDUCoPCtrlData> control;
        if (!control.Set(controlData))
            return PDU_ERR_INVALID_PARAMETERS;
        return ToSession(hMod, allowed, &CVCI::PDUStartComPrimitive, hCLL, type, size, data, control.Get(), copTag,
                         phCoP);
    });
}

T_PDU_ERROR CPDUManager::PDUCancelComPrimitive(UNUM32 hMod, UNUM32 hCLL, UNUM32 hCoP)
{
    const Allowed allowed = {PDU_ERR_COMM_PC_TO_VCI_FAILED, PDU_ERR_CLL_NOT_CONNECTED, PDU_ERR_INVALID_HANDLE,
                             PDU_ERR_MODULE_NOT_CONNECTED};
    return PDUCall([&] { return ToSession(hMod, allowed, &CVCI::PDUCancelComPrimitive, hCLL, hCoP); });
}

T_PDU_ERROR CPDUManager::PDUSetComParam(UNUM32 hMod, UNUM32 hCLL, const PDU_PARAM_ITEM* paramItem)
{
    const Allowed allowed = {PDU_ERR_INVALID_PARAMETERS, PDU_ERR_INVALID_HANDLE, PDU_ERR_COMPARAM_NOT_SUPPORTED,
                             PDU_ERR_COMPARAM_LOCKED, PDU_ERR_MODULE_NOT_CONNECTED};
    return PDUCall([&]() -> T_PDU_ERROR {
        if (!paramItem || paramItem->ComParamClass == PDU_PC_UNIQUE_ID)
            return PDU_ERR_INVALID_PARAMETERS;
        const std::unique_ptr<CPDUComParam> comParam = CPDUComParamUtil::CreateComParam(paramItem->ComParamDataType);
        if (!comParam || !comParam->SetPDUData(paramItem))
            return PDU_ERR_INVALID_PARAMETERS;
        return ToSession(hMod, allowed, &CVCI::PDUSetComParam, hCLL, *comParam);
    });
}

T_PDU_ERROR CPDUManager::PDUGetComParam(UNUM32 hMod, UNUM32 hCLL, UNUM32 paramId, PDU_PARAM_ITEM** paramItem)
{
    const Allowed allowed = {PDU_ERR_INVALID_PARAMETERS, PDU_ERR_INVALID_HANDLE, PDU_ERR_COMPARAM_NOT_SUPPORTED,
                             PDU_ERR_MODULE_NOT_CONNECTED};
    return PDUCall([&]() -> T_PDU_ERROR {
        if (!paramItem)
            return PDU_ERR_INVALID_PARAMETERS;
        std::unique_ptr<CPDUComParam> comParam;
        const T_PDU_ERROR result = ToSession(hMod, allowed, [&](CVCI& session) {
            return Require(session.PDUGetComParam(hCLL, paramId, comParam), comParam);
        });
        if (result == PDU_STATUS_NOERROR)
            *paramItem = m_RetrievedItems.AddItem(std::move(comParam));
        return result;
    });
}

T_PDU_ERROR CPDUManager::PDUGetUniqueRespIdTable(UNUM32 hMod, UNUM32 hCLL, PDU_UNIQUE_RESP_ID_TABLE_ITEM** tableItem)
{
    const Allowed allowed = {PDU_ERR_COMM_PC_TO_VCI_FAILED, PDU_ERR_INVALID_PARAMETERS, PDU_ERR_INVALID_HANDLE,
                             PDU_ERR_MODULE_NOT_CONNECTED};
    return PDUCall([&]() -> T_PDU_ERROR {
        if (!tableItem)
            return PDU_ERR_INVALID_PARAMETERS;
        std::unique_ptr<CPDUUniqueRespIdTable> table;
        const T_PDU_ERROR result = ToSession(
            hMod, allowed, [&](CVCI& session) { return Require(session.PDUGetUniqueRespIdTable(hCLL, table), table); });
        if (result == PDU_STATUS_NOERROR)
            *tableItem = m_RetrievedItems.AddItem(std::move(table));
        return result;
    });
}

T_PDU_ERROR CPDUManager::PDUSetUniqueRespIdTable(UNUM32 hMod, UNUM32 hCLL,
                                                 const PDU_UNIQUE_RESP_ID_TABLE_ITEM* tableItem)
{
    const Allowed allowed = {PDU_ERR_COMM_PC_TO_VCI_FAILED, PDU_ERR_INVALID_PARAMETERS, PDU_ERR_INVALID_HANDLE,
                             PDU_ERR_COMPARAM_NOT_SUPPORTED, PDU_ERR_MODULE_NOT_CONNECTED};
    return PDUCall([&]() -> T_PDU_ERROR {
        CPDUUniqueRespIdTable table;
        if (!table.SetPDUData(tableItem))
            return PDU_ERR_INVALID_PARAMETERS;
        return ToSession(hMod, allowed, &CVCI::PDUSetUniqueRespIdTable, hCLL, table);
    });
}

T_PDU_ERROR CPDUManager::PDUIoCtl(UNUM32 hMod, UNUM32 hCLL, UNUM32 ioctlId, const PDU_DATA_ITEM* inputData,
                                  PDU_DATA_ITEM** outputData)
{
    if (ioctlId == IoCtlId::Reset)
        return PDUModuleDisconnect(hMod, true);

    return PDUCall([&]() -> T_PDU_ERROR {
        const std::unique_ptr<CPDUDataItem> input = inputData ? CPDUDataItem::Create(inputData->ItemType) : nullptr;
        if (inputData && !input)
            return SetPDUErrorInfo(PDU_ERR_INVALID_PARAMETERS);
        if (input && !input->SetPDUData(inputData))
            return PDU_ERR_INVALID_PARAMETERS;
        CVCI* session = GetVCI(hMod);
        if (!session)
            return PDU_ERR_INVALID_HANDLE;

        std::unique_ptr<CPDUDataItem> output;
        if (const UNUM32 result = session->PDUIoCtl(hCLL, ioctlId, input.get(), output))
            return FilterIoCtl(ioctlId, result);
        if (output && !outputData)
            return PDU_ERR_INVALID_PARAMETERS;
        if (output)
            *outputData = m_RetrievedItems.AddItem(std::move(output));
        return PDU_STATUS_NOERROR;
    });
}
