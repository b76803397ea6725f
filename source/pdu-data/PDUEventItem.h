#pragma once

#include "common/records/Transfer.h"
#include "pdu-data/PDUItem.h"

/// Base of what the device reports: results, changes of state, errors and information.
/// `pData` of the embedded structure points into the derived object, or is null while the item has no data.
class CPDUEventItem : public CPDUItem
{
public:
    ~CPDUEventItem() override = 0;

    void Init(T_PDU_IT itemType) { m_item = {itemType, PDU_HANDLE_UNDEF, nullptr, 0, nullptr}; }
    /// Resets everything but `pData`, which is the derived class's.
    void ClearData() { SetEventData(0, PDU_HANDLE_UNDEF, nullptr, 0); }

    bool SetEventData(T_PDU_IT itemType, UNUM32 hCop, void* tag, UNUM32 timestamp);

    PDU_EVENT_ITEM& GetPDUData() { return m_item; }
    const PDU_EVENT_ITEM& GetPDUData() const { return m_item; }

    /// Transfers what comes before the data. The tag does not travel, and is null after reading.
    int Serialize(CArchiveBuffer& archive) override;

protected:
    CPDUEventItem(T_PDU_IT itemType, UNUM32 sid);
    CPDUEventItem(const CPDUEventItem& other);
    /// Copies everything but `pData`.
    CPDUEventItem& operator=(const CPDUEventItem& other);

    PDU_EVENT_ITEM m_item;
};

/// An event whose data is {code, extra value}.
template <class Data>
class CPDUCodeEventItem : public CPDUEventItem
{
public:
    CPDUCodeEventItem(const CPDUCodeEventItem& other) : CPDUEventItem(other) { Store(other.m_data); }

    /// The target has data afterwards, also when the source has none.
    CPDUCodeEventItem& operator=(const CPDUCodeEventItem& other)
    {
        if (this != &other)
        {
            CPDUEventItem::operator=(other);
            Store(other.m_data);
        }
        return *this;
    }

    /// Takes the time stamp before the handle, against their order in the structure.
    bool SetData(UNUM32 timestamp, UNUM32 hCop, UNUM32 code, UNUM32 extra)
    {
        m_item.hCop = hCop;
        m_item.Timestamp = timestamp;
        return Store({code, extra});
    }

    void ClearData()
    {
        m_item.pData = nullptr;
        m_data = {};
    }

    /// All zero while the item has no data.
    const Data& GetData() const { return m_data; }

    int Serialize(CArchiveBuffer& archive) override
    {
        if (!archive.IsStoring())
            ClearData();
        auto& [code, extra] = m_data;
        return CPDUEventItem::Serialize(archive) && pdu::TransferPresence(archive, m_item.pData, &m_data) &&
               (m_item.pData == nullptr || Transfer(archive, code, extra));
    }

protected:
    CPDUCodeEventItem(T_PDU_IT itemType, UNUM32 sid) : CPDUEventItem(itemType, sid) {}

    bool Store(const Data& data)
    {
        m_data = data;
        m_item.pData = &m_data;
        return true;
    }

private:
    Data m_data{};
};

/// A ComPrimitive, a link or a module has changed its state.
class CPDUStatusItem : public CPDUCodeEventItem<PDU_STATUS_DATA>
{
public:
    CPDUStatusItem() : CPDUCodeEventItem(PDU_IT_STATUS, SID_IT_STATUS) {}

    bool SetStatusData(T_PDU_STATUS code, UNUM32 extra) { return Store({code, extra}); }
};

class CPDUErrorItem : public CPDUCodeEventItem<PDU_ERROR_DATA>
{
public:
    CPDUErrorItem() : CPDUCodeEventItem(PDU_IT_ERROR, SID_IT_ERROR) {}

    bool SetErrorData(T_PDU_ERR_EVT code, UNUM32 extra) { return Store({code, extra}); }
    bool SetErrorCode(T_PDU_ERR_EVT code) { return Store({code, GetData().ExtraErrorInfoId}); }
};

class CPDUInfoItem : public CPDUCodeEventItem<PDU_INFO_DATA>
{
public:
    CPDUInfoItem() : CPDUCodeEventItem(PDU_IT_INFO, SID_IT_INFO) {}

    bool SetInfoData(T_PDU_INFO code, UNUM32 extra) { return Store({code, extra}); }
    bool SetInfoCode(T_PDU_INFO code) { return Store({code, GetData().ExtraInfoData}); }
};
