#pragma once

// The events that the PDU application pushes (_Send) and the replies to them (_Recv). Link handles are the device's.

#include "pdu-data/PDUEventItem.h"
#include "pdu-data/PDUResultItem.h"
#include "pdu-data/VehicleRecord.h"

#include <memory>
#include <utility>
#include <vector>

/// What the records of a single event share. Writing borrows the item; reading allocates it.
class CSingleEventRecord : public CSerialize, public CReadOwnership
{
public:
    UNUM32 m_hCLL;

protected:
    CSingleEventRecord(UNUM32 sid, UNUM32 hCLL, bool freeWithRecord)
        : CSerialize(sid), CReadOwnership(freeWithRecord), m_hCLL(hCLL)
    {
    }

    template <class Item>
    bool TransferEvent(CArchiveBuffer& archive, Item*& item);
};

class COnStatus_Send : public CSingleEventRecord
{
public:
    explicit COnStatus_Send(UNUM32 hCLL = 0, CPDUStatusItem* item = nullptr, bool freeWithRecord = false)
        : CSingleEventRecord(SID_ONSTATUS_SEND, hCLL, freeWithRecord), m_pPDUStatusItem(item)
    {
    }
    ~COnStatus_Send() override { Dispose(m_pPDUStatusItem); }

    int Serialize(CArchiveBuffer& archive) override;

    CPDUStatusItem* m_pPDUStatusItem;
};

using COnStatus_Recv = CResultReply<CSerialize::SID_ONSTATUS_RECV>;

class COnError_Send : public CSingleEventRecord
{
public:
    explicit COnError_Send(UNUM32 hCLL = 0, CPDUErrorItem* item = nullptr, bool freeWithRecord = false)
        : CSingleEventRecord(SID_ONERROR_SEND, hCLL, freeWithRecord), m_pPDUErrorItem(item)
    {
    }
    ~COnError_Send() override { Dispose(m_pPDUErrorItem); }

    int Serialize(CArchiveBuffer& archive) override;

    CPDUErrorItem* m_pPDUErrorItem;
};

using COnError_Recv = CResultReply<CSerialize::SID_ONERROR_RECV>;

class COnResult_Send : public CSingleEventRecord
{
public:
    explicit COnResult_Send(UNUM32 hCLL = 0, CPDUResultItem* item = nullptr, bool freeWithRecord = false)
        : CSingleEventRecord(SID_ONRESULT_SEND, hCLL, freeWithRecord), m_pPDUResultItem(item)
    {
    }
    ~COnResult_Send() override { Dispose(m_pPDUResultItem); }

    int Serialize(CArchiveBuffer& archive) override;

    CPDUResultItem* m_pPDUResultItem;
};

using COnResult_Recv = CResultReply<CSerialize::SID_ONRESULT_RECV>;

class COnInfo_Send : public CSingleEventRecord
{
public:
    explicit COnInfo_Send(UNUM32 hCLL = 0, CPDUInfoItem* item = nullptr, bool freeWithRecord = false)
        : CSingleEventRecord(SID_ONINFO_SEND, hCLL, freeWithRecord), m_pPDUInfoItem(item)
    {
    }
    ~COnInfo_Send() override { Dispose(m_pPDUInfoItem); }

    int Serialize(CArchiveBuffer& archive) override;

    CPDUInfoItem* m_pPDUInfoItem;
};

using COnInfo_Recv = CResultReply<CSerialize::SID_ONINFO_RECV>;

/// Many events of one link. This side only reads it, and answers with COnResult_Recv.
class COnBulk_Send : public CSerialize, public CReadOwnership
{
public:
    explicit COnBulk_Send(bool freeItemsWithRecord = false)
        : CSerialize(SID_BULK_MSG), CReadOwnership(freeItemsWithRecord)
    {
    }
    ~COnBulk_Send() override { DisposeItems(); }

    /// Writing fails at once.
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 GetItemCount() const { return static_cast<UNUM32>(m_items.size()); }
    /// Null beyond the count, and after a failed read for the items that were not reached.
    /// An item's type is always that of its class.
    CPDUEventItem* GetItem(UNUM32 index) const { return index < m_items.size() ? m_items[index] : nullptr; }

    /// Hands an item over; its place is null from then on.
    std::unique_ptr<CPDUEventItem> TakeItem(UNUM32 index)
    {
        return std::unique_ptr<CPDUEventItem>(index < m_items.size() ? std::exchange(m_items[index], nullptr)
                                                                     : nullptr);
    }

    UNUM32 m_hCLL = 0;

private:
    void DisposeItems();

    std::vector<CPDUEventItem*> m_items;
};
