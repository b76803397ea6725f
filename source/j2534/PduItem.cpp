#include "j2534/PduItem.h"

#include "j2534/Operation.h"

J2534_LONG MapReleaseError(T_PDU_ERROR result)
{
    return MapPduError(result, {{PDU_ERR_PDUAPI_NOT_CONSTRUCTED, ERR_DEVICE_NOT_CONNECTED},
                                {PDU_ERR_INVALID_HANDLE, ERR_INVALID_CHANNEL_ID},
                                {PDU_ERR_ID_NOT_SUPPORTED, ERR_NOT_SUPPORTED}});
}

CEventItemRef::CEventItemRef(PduItemPtr<PDU_EVENT_ITEM> pItem)
    : m_pShared(pItem ? new Shared{std::move(pItem)} : nullptr)
{
}

CEventItemRef::CEventItemRef(const CEventItemRef& other) : m_pShared(other.m_pShared)
{
    if (m_pShared != nullptr)
        m_pShared->shares.fetch_add(1, std::memory_order_relaxed);
}

CEventItemRef& CEventItemRef::operator=(CEventItemRef other) noexcept
{
    std::swap(m_pShared, other.m_pShared);
    return *this;
}

T_PDU_ERROR CEventItemRef::Release()
{
    Shared* pShared = std::exchange(m_pShared, nullptr);
    if (pShared == nullptr || pShared->shares.fetch_sub(1, std::memory_order_acq_rel) > 1)
        return PDU_STATUS_NOERROR;
    const std::unique_ptr<Shared> pLast(pShared);
    return ReleaseItem(pLast->pItem);
}
