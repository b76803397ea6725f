#pragma once

#include "qorn/PDUAPILoader.h"
#include "qorn/PassThru.h"

#include <atomic>
#include <memory>
#include <utility>

// Owners of the items that the D-PDU library hands out. Each item must go back exactly once: the library knows items
// by their address, so a second release may free another item that has since been given the same one.

struct PduItemDeleter
{
    T_PDU_ERROR operator()(void* pItem) const
    {
        return CPDUAPILoader::m_fnPDUDestroyItem(static_cast<PDU_ITEM*>(pItem));
    }
};

template <class Item>
using PduItemPtr = std::unique_ptr<Item, PduItemDeleter>;

/// Releases the item now, for a caller that wants the result.
template <class Item>
T_PDU_ERROR ReleaseItem(PduItemPtr<Item>& pItem)
{
    return PduItemDeleter()(pItem.release());
}

/// The status for an event item that could not be released.
J2534_LONG MapReleaseError(T_PDU_ERROR result);

/// A share in a result item, held by each message whose bytes lie in it. The last share releases the item, on
/// whichever thread that is.
class CEventItemRef
{
public:
    CEventItemRef() = default;
    explicit CEventItemRef(PduItemPtr<PDU_EVENT_ITEM> pItem);
    CEventItemRef(const CEventItemRef& other);
    CEventItemRef(CEventItemRef&& other) noexcept : m_pShared(std::exchange(other.m_pShared, nullptr)) {}
    CEventItemRef& operator=(CEventItemRef other) noexcept;
    ~CEventItemRef() { Release(); }

    /// Gives up the share. Returns the result of PDUDestroyItem if it was the last one, otherwise 0.
    T_PDU_ERROR Release();

    explicit operator bool() const { return m_pShared != nullptr; }
    PDU_EVENT_ITEM* operator->() const { return m_pShared->pItem.get(); }
    /// Null when the device sent the item without data.
    PDU_RESULT_DATA* GetResult() const { return static_cast<PDU_RESULT_DATA*>(m_pShared->pItem->pData); }

private:
    struct Shared
    {
        PduItemPtr<PDU_EVENT_ITEM> pItem;
        std::atomic<unsigned> shares{1};
    };

    Shared* m_pShared = nullptr;
};
