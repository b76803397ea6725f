// The D-PDU operations that read states, errors, versions and events, and those that release items.

#include "api-layer/PDUManager.h"

#include "pdu-data/PDUVersionData.h"

namespace
{
constexpr UNUM32 HardwareStandardVersion = 0x02010100;
constexpr UNUM32 ApiStandardVersion = 0x02020000;
constexpr char VendorName[] = "Tavel";
} // namespace

T_PDU_ERROR CPDUManager::PDUGetTimestamp(UNUM32 hMod, UNUM32* timestamp)
{
    const Allowed allowed = {PDU_ERR_COMM_PC_TO_VCI_FAILED, PDU_ERR_INVALID_PARAMETERS, PDU_ERR_INVALID_HANDLE,
                             PDU_ERR_MODULE_NOT_CONNECTED};
    return PDUCall([&] { return ToSession(hMod, allowed, &CVCI::PDUGetTimestamp, timestamp); });
}

T_PDU_ERROR CPDUManager::PDUGetLastError(UNUM32 hMod, UNUM32 hCLL, UNUM32* code, UNUM32* phCoP, UNUM32* timestamp,
                                         UNUM32* extra)
{
    const Allowed allowed = {PDU_ERR_COMM_PC_TO_VCI_FAILED, PDU_ERR_INVALID_PARAMETERS, PDU_ERR_INVALID_HANDLE,
                             PDU_ERR_MODULE_NOT_CONNECTED};
    return PDUCall([&]() -> T_PDU_ERROR {
        if (!code || !phCoP || !timestamp || !extra)
            return PDU_ERR_INVALID_PARAMETERS;
        if (!IsSystem(hMod, hCLL))
            return ToSession(hMod, allowed, &CVCI::PDUGetLastError, hCLL, *code, *phCoP, *timestamp, *extra);

        const CLock lock(m_mutexLastError);
        *code = m_uiLastError;
        *phCoP = PDU_HANDLE_UNDEF;
        *timestamp = 0;
        *extra = m_uiLastExtraErrorInfo;
        return PDU_STATUS_NOERROR;
    });
}

T_PDU_ERROR CPDUManager::PDUGetStatus(UNUM32 hMod, UNUM32 hCLL, UNUM32 hCoP, UNUM32* status, UNUM32* timestamp,
                                      UNUM32* extra)
{
    const Allowed allowed = {PDU_ERR_COMM_PC_TO_VCI_FAILED, PDU_ERR_INVALID_PARAMETERS, PDU_ERR_INVALID_HANDLE};
    return PDUCall([&]() -> T_PDU_ERROR {
        if (!status || !timestamp || !extra)
            return PDU_ERR_INVALID_PARAMETERS;
        if (CVCI* session = GetVCI(hMod))
            return Filter(session->PDUGetStatus(hCLL, hCoP, *status, *timestamp, *extra), allowed);

        const CRecursiveLock lock(m_mutexVCIInfo);
        const CVCIInfo* info = GetVCIInfo(hMod);
        if (!info || hCLL != PDU_HANDLE_UNDEF)
            return PDU_ERR_INVALID_HANDLE;
        info->PDUGetStatus(*status, *extra);
        *timestamp = 0;
        return PDU_STATUS_NOERROR;
    });
}

T_PDU_ERROR CPDUManager::PDUGetVersion(UNUM32 hMod, PDU_VERSION_DATA* versionData)
{
    const Allowed allowed = {PDU_ERR_COMM_PC_TO_VCI_FAILED, PDU_ERR_INVALID_PARAMETERS, PDU_ERR_INVALID_HANDLE,
                             PDU_ERR_MODULE_NOT_CONNECTED};
    return PDUCall([&]() -> T_PDU_ERROR {
        if (!versionData)
            return PDU_ERR_INVALID_PARAMETERS;

        CPDUVersionData version;
        version.SetVendorName(VendorName);
        version.SetPDUApiSwName(GetApiName());
        PDU_VERSION_DATA& data = version.GetPDUData();
        data.MVCI_Part1StandardVersion = HardwareStandardVersion;
        data.MVCI_Part2StandardVersion = ApiStandardVersion;
        data.PDUApiSwVersion = PDU_API_SWVERSION;
        data.PDUApiSwDate = PDU_API_SWDATE;

        if (hMod != PDU_HANDLE_UNDEF)
        {
            if (const T_PDU_ERROR result = ToSession(hMod, allowed, &CVCI::PDUGetVersion, version))
                return result;
        }
        version.GetVersionInfo(versionData);
        return PDU_STATUS_NOERROR;
    });
}

// What the event queues answer reaches the application as it is, and is not the system's last error.

T_PDU_ERROR CPDUManager::PDUGetEventItem(UNUM32 hMod, UNUM32 hCLL, PDU_EVENT_ITEM** eventItem)
{
    return PDUCall([&]() -> T_PDU_ERROR {
        if (!eventItem)
            return PDU_ERR_INVALID_PARAMETERS;
        *eventItem = nullptr;

        std::unique_ptr<CPDUEventItem> item;
        if (IsSystem(hMod, hCLL))
            item = m_EventQueue.GetCurrentItem();
        else if (CVCI* session = GetVCI(hMod); !session)
            return PDU_ERR_INVALID_HANDLE;
        else if (const UNUM32 result = session->PDUGetEventItem(hCLL, item))
            return result;

        if (!item)
            return PDU_ERR_EVENT_QUEUE_EMPTY;
        *eventItem = m_RetrievedItems.AddItem(std::move(item));
        return PDU_STATUS_NOERROR;
    });
}

T_PDU_ERROR CPDUManager::PDUGetEventItems(UNUM32 hMod, UNUM32 hCLL, UNUM32* count, PDU_EVENT_ITEM** eventItems)
{
    return PDUCall([&]() -> T_PDU_ERROR {
        if (!count || !eventItems)
            return PDU_ERR_INVALID_PARAMETERS;

        EventItems items;
        T_PDU_ERROR result = PDU_ERR_INVALID_HANDLE;
        if (IsSystem(hMod, hCLL))
            result = m_EventQueue.GetAllItems(*count, items) ? PDU_STATUS_NOERROR : PDU_ERR_ARRAY_TOO_SMALL;
        else if (CVCI* session = GetVCI(hMod))
            result = session->PDUGetEventItems(hCLL, *count, items);
        m_RetrievedItems.AddItems(std::move(items), eventItems);
        return result;
    });
}

T_PDU_ERROR CPDUManager::PDUDestroyItem(PDU_ITEM* item)
{
    return PDUCall([&]() -> T_PDU_ERROR {
        if (!item)
            return PDU_ERR_INVALID_PARAMETERS;
        return Filter(m_RetrievedItems.DestroyItem(item), {PDU_ERR_INVALID_PARAMETERS});
    });
}

T_PDU_ERROR CPDUManager::PDUDestroyItems(UNUM32 count, PDU_ITEM** items)
{
    return PDUCall([&]() -> T_PDU_ERROR {
        if (count == 0 || !items)
            return PDU_ERR_INVALID_PARAMETERS;
        return Filter(m_RetrievedItems.DestroyItems(count, items), {PDU_ERR_INVALID_PARAMETERS});
    });
}
