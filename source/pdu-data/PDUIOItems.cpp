#include "pdu-data/PDUIOItems.h"

#include "pdu-data/PDUIOFilterData.h"

namespace
{

template <class T>
void Zero(T& data)
{
    data = {};
}

template <class T>
bool CopyPlain(T& target, const T& source)
{
    target = source;
    return true;
}

bool SerializeNumber(UNUM32& value, CArchiveBuffer& archive)
{
    return Transfer(archive, value);
}

bool SerializeProgVoltage(PDU_IO_PROG_VOLTAGE_DATA& voltage, CArchiveBuffer& archive)
{
    return Transfer(archive, voltage.ProgVoltage_mv, voltage.PinOnDLC);
}

void ClearByteArray(PDU_IO_BYTEARRAY_DATA& array)
{
    pdu::Release(array.pData);
    array.DataSize = 0;
}

bool CopyByteArray(PDU_IO_BYTEARRAY_DATA& target, const PDU_IO_BYTEARRAY_DATA& source)
{
    target.DataSize = source.DataSize;
    return pdu::Duplicate(target.pData, source.pData, source.DataSize);
}

bool SerializeByteArray(PDU_IO_BYTEARRAY_DATA& array, CArchiveBuffer& archive)
{
    return pdu::TransferCountedArray(archive, array.DataSize, array.pData);
}

void ClearFilterList(PDU_IO_FILTER_LIST& list)
{
    pdu::ClearEntries(CPDUIOFilterData::Operations, list.NumFilters, list.pFilterData);
}

bool CopyFilterList(PDU_IO_FILTER_LIST& target, const PDU_IO_FILTER_LIST& source)
{
    return pdu::DuplicateIfGiven(target.NumFilters, target.pFilterData, source.NumFilters, source.pFilterData);
}

bool SerializeFilterList(PDU_IO_FILTER_LIST& list, CArchiveBuffer& archive)
{
    return pdu::TransferEntries(archive, CPDUIOFilterData::Operations, list.NumFilters, list.pFilterData,
                                CPDUIOFilterData::MinWireSize);
}

bool CopyQueueProperties(PDU_IO_EVENT_QUEUE_PROPERTY_DATA& target, const PDU_IO_EVENT_QUEUE_PROPERTY_DATA& source)
{
    return source.QueueMode <= PDU_QUE_CIRCULAR && CopyPlain(target, source);
}

bool SerializeQueueProperties(PDU_IO_EVENT_QUEUE_PROPERTY_DATA&, CArchiveBuffer&)
{
    return false;
}

} // namespace

const pdu::SOperations<UNUM32> CPDUIOUNUM32Item::Operations{Zero, Zero, CopyPlain, SerializeNumber};

const pdu::SOperations<PDU_IO_PROG_VOLTAGE_DATA> CPDUIOProgVoltageItem::Operations{Zero, Zero, CopyPlain,
                                                                                   SerializeProgVoltage};

const pdu::SOperations<PDU_IO_BYTEARRAY_DATA> CPDUIOByteArrayItem::Operations{Zero, ClearByteArray, CopyByteArray,
                                                                              SerializeByteArray};

const pdu::SOperations<PDU_IO_FILTER_LIST> CPDUIOFilterListItem::Operations{Zero, ClearFilterList, CopyFilterList,
                                                                            SerializeFilterList};

const pdu::SOperations<PDU_IO_EVENT_QUEUE_PROPERTY_DATA> CPDUIOEvtQueuePropItem::Operations{
    Zero, Zero, CopyQueueProperties, SerializeQueueProperties};

bool CPDUIOFilterListItem::Take(const PDU_IO_FILTER_LIST& list)
{
    if (list.pFilterData != nullptr)
        return Store(list);
    ClearData();
    return true;
}
