#include "pdu-data/PDUIOFilterData.h"

void CPDUIOFilterData::InitIOFilterData(PDU_IO_FILTER_DATA& filter)
{
    filter = {};
}

bool CPDUIOFilterData::SetIOFilterData(PDU_IO_FILTER_DATA& filter, T_PDU_FILTER type, UNUM32 number, UNUM32 compareSize,
                                       const UNUM8* mask, const UNUM8* pattern)
{
    filter.FilterType = type;
    filter.FilterNumber = number;
    filter.FilterCompareSize = compareSize;
    if (mask != nullptr)
        std::copy_n(mask, sizeof filter.FilterMaskMessage, filter.FilterMaskMessage);
    if (pattern != nullptr)
        std::copy_n(pattern, sizeof filter.FilterPatternMessage, filter.FilterPatternMessage);
    return true;
}

void CPDUIOFilterData::ClearIOFilterData(PDU_IO_FILTER_DATA& filter)
{
    InitIOFilterData(filter);
}

bool CPDUIOFilterData::CopyIOFilterData(PDU_IO_FILTER_DATA& target, const PDU_IO_FILTER_DATA& source)
{
    target = source;
    return true;
}

bool CPDUIOFilterData::SerializeIOFilterData(PDU_IO_FILTER_DATA& filter, CArchiveBuffer& archive)
{
    if (!archive.IsStoring())
        ClearIOFilterData(filter);
    // Mask and pattern travel whole, whatever the compare size.
    return Transfer(archive, filter.FilterType, filter.FilterNumber, filter.FilterCompareSize,
                    RawBlock(filter.FilterMaskMessage), RawBlock(filter.FilterPatternMessage));
}
