#pragma once

#include "pdu-data/PDUEventItem.h"

/// A message from the vehicle, or the confirmation of one that was sent.
class CPDUResultItem : public CPDUEventItem
{
public:
    CPDUResultItem();
    CPDUResultItem(const CPDUResultItem& other);
    /// The target has data afterwards, also when the source has none.
    CPDUResultItem& operator=(const CPDUResultItem& other);
    ~CPDUResultItem() override;

    /// Flags and data with a count but no bytes are dropped; such extra information is refused, which leaves the item
    /// without data.
    bool SetResultData(const PDU_FLAG_DATA& rxFlag, UNUM32 uniqueRespId, UNUM32 acceptanceId,
                       const PDU_FLAG_DATA& timestampFlags, UNUM32 txMsgDoneTimestamp, UNUM32 startMsgTimestamp,
                       const PDU_EXTRA_INFO* extraInfo, UNUM32 numDataBytes, const UNUM8* dataBytes);

    /// SetResultData and, when that succeeds, the time stamp and the handle.
    bool SetData(UNUM32 timestamp, UNUM32 hCop, const PDU_FLAG_DATA& rxFlag, UNUM32 uniqueRespId, UNUM32 acceptanceId,
                 const PDU_FLAG_DATA& timestampFlags, UNUM32 txMsgDoneTimestamp, UNUM32 startMsgTimestamp,
                 const PDU_EXTRA_INFO* extraInfo, UNUM32 numDataBytes, const UNUM8* dataBytes);

    void ClearData();

    /// Empty while the item has no data.
    const PDU_RESULT_DATA& GetData() const { return m_data; }

    int Serialize(CArchiveBuffer& archive) override;

private:
    /// Room for the small arrays of a result that is read or copied into the item, so that one allocation holds a
    /// frame: its flags and data bytes.
    static constexpr UNUM32 InlineBytes = 32;

    bool Store(const PDU_RESULT_DATA& data);
    bool IsInline(const void* array) const;
    /// Whether the item owns no memory beside itself.
    bool HoldsOnlyInline() const;
    bool PointsIntoRoom(const PDU_RESULT_DATA& data) const;
    /// Forgets the arrays that lie in the item's own room, which nobody frees.
    void ForgetInlineArrays();

    PDU_RESULT_DATA m_data{};
    alignas(8) UNUM8 m_inline[InlineBytes];
};
