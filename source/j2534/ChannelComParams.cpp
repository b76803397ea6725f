// A channel's access to the ComParams of its link, through a cache of their items.
#include "j2534/Channel.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr const char* NoItem = "Invalid pParamItem pointer.";
constexpr const char* UnsupportedType = "Unsupported ComParameter Data Type.";

/// The size of a numeric ComParam's value; 0 for any other.
UNUM32 WidthOf(const PDU_PARAM_ITEM& item)
{
    switch (item.ComParamDataType)
    {
    case PDU_PT_UNUM8:
    case PDU_PT_SNUM8:
        return 1;
    case PDU_PT_UNUM16:
    case PDU_PT_SNUM16:
        return 2;
    case PDU_PT_UNUM32:
    case PDU_PT_SNUM32:
        return 4;
    default:
        return 0;
    }
}

// A narrower value is the first bytes of a UNUM32.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);

/// Null for a ComParam of another type.
PDU_PARAM_BYTEFIELD_DATA* ByteFieldOf(const PDU_PARAM_ITEM& item)
{
    return item.ComParamDataType == PDU_PT_BYTEFIELD ? static_cast<PDU_PARAM_BYTEFIELD_DATA*>(item.pComParamData)
                                                     : nullptr;
}

/// Returns whether the bytes were different.
bool Overwrite(void* pDestination, const void* pSource, UNUM32 size)
{
    if (size == 0 || std::memcmp(pDestination, pSource, size) == 0)
        return false;
    std::memcpy(pDestination, pSource, size);
    return true;
}

} // namespace

J2534_LONG CJ2534Channel::GetPDUComParam(UNUM32 id)
{
    CJ2534Operation op("CJ2534Channel::GetPDUComParam()", 0x10060008);
    if (id >= MaxComParams)
        return op.Fail(ERR_NOT_SUPPORTED, 0x10060004, "Invalid PDU ComParam Id was returned.");

    const CRecursiveLock lock(m_mutexComParams);
    PDU_PARAM_ITEM* pFetched = nullptr;
    if (const T_PDU_ERROR result = CPDUAPILoader::m_fnPDUGetComParam(m_hModule, m_hCLL, id, &pFetched))
    {
        op.Debug(CJ2534Text("Error code: %d, paramId: %d, param pointer: %p\n", static_cast<int>(result),
                            static_cast<int>(id), static_cast<void*>(m_apParamItems[id].get())));
        return op.Fail(ERR_NOT_SUPPORTED, 0x10060004, "Invalid PDU ComParam was returned.");
    }

    m_apParamItems[id].reset(pFetched);
    if (pFetched == nullptr || pFetched->pComParamData == nullptr)
    {
        m_apParamItems[id].reset();
        return op.Fail(ERR_NULL_PARAMETER, 0x10060005, NoItem);
    }
    return STATUS_NOERROR;
}

/// The cached item, fetched if need be; null when there is none. m_mutexComParams must be held.
PDU_PARAM_ITEM* CJ2534Channel::FindComParam(UNUM32 id)
{
    if ((id >= MaxComParams || !m_apParamItems[id]) && GetPDUComParam(id) != STATUS_NOERROR)
        return nullptr;
    return m_apParamItems[id].get();
}

void CJ2534Channel::ReleaseComParams()
{
    const CRecursiveLock lock(m_mutexComParams);
    for (auto& pItem : m_apParamItems)
        pItem.reset();
}

J2534_LONG CJ2534Channel::GetPDUValue(UNUM32 id, UNUM32* pValue)
{
    CJ2534Operation op("CJ2534Channel::GetPDUValue()", 0x100F0003);
    if (pValue == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x100F0001, "NULL pointer to PDU Value.");

    const CRecursiveLock lock(m_mutexComParams);
    const PDU_PARAM_ITEM* pItem = FindComParam(id);
    if (pItem == nullptr)
        return op.As("SetPduComParam()").Fail(ERR_NULL_PARAMETER, 0x10060005, NoItem);
    if (WidthOf(*pItem) == 0)
        return op.Fail(ERR_NOT_SUPPORTED, 0x10060005, UnsupportedType);

    *pValue = 0;
    std::memcpy(pValue, pItem->pComParamData, WidthOf(*pItem));
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::GetPDUValue(UNUM32 id, void* pValue, UNUM32* pSize)
{
    CJ2534Operation op("CJ2534Channel::GetPDUValue()", 0x100F0003);
    if (pValue == nullptr || pSize == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x100F0001, "NULL pointer to PDU Value.");

    const CRecursiveLock lock(m_mutexComParams);
    const PDU_PARAM_ITEM* pItem = FindComParam(id);
    if (pItem == nullptr)
        return op.As("SetPduComParam()").Fail(ERR_NULL_PARAMETER, 0x10060005, NoItem);

    if (const PDU_PARAM_BYTEFIELD_DATA* pField = ByteFieldOf(*pItem))
    {
        *pSize = std::min(pField->ParamActLen, pField->ParamMaxLen);
        std::copy_n(pField->pDataArray, *pSize, static_cast<UNUM8*>(pValue));
        return STATUS_NOERROR;
    }
    if (WidthOf(*pItem) == 0)
        return op.Fail(ERR_NOT_SUPPORTED, 0x10060005, UnsupportedType);
    std::memcpy(pValue, pItem->pComParamData, WidthOf(*pItem));
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::SetPduComParam(UNUM32 id, const void* pValue, UNUM32 size, bool force)
{
    CJ2534Operation op("SetPduComParam()", 0x10060008);
    if (pValue == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x10060001, "Invalid PDUValue pointer.");

    const CRecursiveLock lock(m_mutexComParams);
    PDU_PARAM_ITEM* pItem = FindComParam(id);
    if (pItem == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x10060005, NoItem);

    bool changed = false;
    if (PDU_PARAM_BYTEFIELD_DATA* pField = ByteFieldOf(*pItem))
    {
        if (size > pField->ParamMaxLen)
            return op.Fail(ERR_INVALID_IOCTL_VALUE, 0x10060005, "BYTEFIELD value is not valid.");
        changed = Overwrite(pField->pDataArray, pValue, size) || size != pField->ParamActLen;
        pField->ParamActLen = size;
    }
    else if (WidthOf(*pItem) != 0)
    {
        changed = Overwrite(pItem->pComParamData, pValue, WidthOf(*pItem));
    }
    else
    {
        return op.Fail(ERR_NOT_SUPPORTED, 0x10060005, UnsupportedType);
    }
    if (!changed && !force)
        return STATUS_NOERROR;

    if (const T_PDU_ERROR result = CPDUAPILoader::m_fnPDUSetComParam(m_hModule, m_hCLL, pItem))
    {
        // The item now holds a value that the link does not have.
        m_apParamItems[id].reset();
        const J2534_LONG status = MapPduError(result, {{PDU_ERR_PDUAPI_NOT_CONSTRUCTED, ERR_DEVICE_NOT_CONNECTED},
                                                       {PDU_ERR_CLL_NOT_CONNECTED, ERR_INVALID_CHANNEL_ID},
                                                       {PDU_ERR_CLL_NOT_STARTED, ERR_INVALID_CHANNEL_ID},
                                                       {PDU_ERR_INVALID_HANDLE, ERR_INVALID_CHANNEL_ID}});
        return op.Fail(status, 0x10060006, "Error setting PDU ComParam value.", result);
    }
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::SetComParam(ComParam comParam, UNUM32 value, bool force)
{
    return SetPduComParam(CJ2534Parameter::IdOf(comParam), &value, sizeof(value), force);
}

J2534_LONG CJ2534Channel::SetComParams(CJ2534Operation& op, std::initializer_list<ComParamSetting> settings)
{
    for (const ComParamSetting& setting : settings)
    {
        if (const J2534_LONG status = SetComParam(setting.comParam, setting.value))
        {
            if (setting.function != nullptr)
                op.As(setting.function);
            return op.Pass(status, setting.location, setting.message);
        }
    }
    return STATUS_NOERROR;
}
