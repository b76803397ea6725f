#pragma once

#include "pdu-data/PDUDataItem.h"

class CPDUIOUNUM32Item : public CPDUIOItem<CPDUIOUNUM32Item, UNUM32>
{
public:
    CPDUIOUNUM32Item() : CPDUIOItem(PDU_IT_IO_UNUM32, SID_IT_IO_UNUM32) {}

    bool SetIOUNUM32Data(UNUM32 value) { return Store(value); }
    bool SetData(UNUM32 value) { return SetIOUNUM32Data(value); }

    static const pdu::SOperations<UNUM32> Operations;
};

class CPDUIOProgVoltageItem : public CPDUIOItem<CPDUIOProgVoltageItem, PDU_IO_PROG_VOLTAGE_DATA>
{
public:
    CPDUIOProgVoltageItem() : CPDUIOItem(PDU_IT_IO_PROG_VOLTAGE, SID_IT_IO_PROG_VOLTAGE) {}

    bool SetIOProgVoltageData(UNUM32 millivolts, UNUM32 pin) { return Store({millivolts, pin}); }
    bool SetData(UNUM32 millivolts, UNUM32 pin) { return SetIOProgVoltageData(millivolts, pin); }

    static const pdu::SOperations<PDU_IO_PROG_VOLTAGE_DATA> Operations;
};

class CPDUIOByteArrayItem : public CPDUIOItem<CPDUIOByteArrayItem, PDU_IO_BYTEARRAY_DATA>
{
public:
    CPDUIOByteArrayItem() : CPDUIOItem(PDU_IT_IO_BYTEARRAY, SID_IT_IO_BYTEARRAY) {}

    /// A size without bytes is refused.
    bool SetIOByteArrayData(UNUM32 size, const UNUM8* bytes) { return Store({size, pdu::ForCopying(bytes)}); }
    bool SetData(UNUM32 size, const UNUM8* bytes) { return SetIOByteArrayData(size, bytes); }

    static const pdu::SOperations<PDU_IO_BYTEARRAY_DATA> Operations;
};

class CPDUIOFilterListItem : public CPDUIOItem<CPDUIOFilterListItem, PDU_IO_FILTER_LIST>
{
public:
    CPDUIOFilterListItem() : CPDUIOItem(PDU_IT_IO_FILTER, SID_IT_IO_FILTER) {}

    /// Null filters leave the item without data, and succeed.
    bool SetIOFilterData(UNUM32 count, const PDU_IO_FILTER_DATA* filters)
    {
        return Take({count, pdu::ForCopying(filters)});
    }
    bool SetData(UNUM32 count, const PDU_IO_FILTER_DATA* filters) { return SetIOFilterData(count, filters); }

    static const pdu::SOperations<PDU_IO_FILTER_LIST> Operations;

private:
    bool Take(const PDU_IO_FILTER_LIST& list) override;
};

class CPDUIOEvtQueuePropItem : public CPDUIOItem<CPDUIOEvtQueuePropItem, PDU_IO_EVENT_QUEUE_PROPERTY_DATA>
{
public:
    CPDUIOEvtQueuePropItem() : CPDUIOItem(PDU_IT_IO_EVENT_QUEUE_PROPERTY, SID_IT_IO_EVENT_QUEUE_PROPERTY) {}

    /// An unknown mode is refused.
    bool SetEvtQueuePropData(UNUM32 queueSize, T_PDU_QUEUE_MODE queueMode) { return Store({queueSize, queueMode}); }
    bool SetData(UNUM32 queueSize, T_PDU_QUEUE_MODE queueMode) { return SetEvtQueuePropData(queueSize, queueMode); }

    static const pdu::SOperations<PDU_IO_EVENT_QUEUE_PROPERTY_DATA> Operations;

    /// Fails: the event queues are the library's, so this item never travels.
    int Serialize(CArchiveBuffer&) override { return false; }
};
