#pragma once

#include "pdu-data/PDUDataHolder.h"

/// One message filter.
class CPDUIOFilterData : public CPDUDataHolder<CPDUIOFilterData, PDU_IO_FILTER_DATA>
{
public:
    CPDUIOFilterData() : CPDUDataHolder(SID_IO_FILTER_DATA) {}

    bool SetData(T_PDU_FILTER type, UNUM32 number, UNUM32 compareSize, const UNUM8* mask, const UNUM8* pattern)
    {
        PDU_IO_FILTER_DATA filter{};
        return SetIOFilterData(filter, type, number, compareSize, mask, pattern) && Assign(filter);
    }

    static void InitIOFilterData(PDU_IO_FILTER_DATA& filter);
    /// Takes 12 bytes each of mask and pattern, whatever the compare size; a null one stays as it was.
    static bool SetIOFilterData(PDU_IO_FILTER_DATA& filter, T_PDU_FILTER type, UNUM32 number, UNUM32 compareSize,
                                const UNUM8* mask, const UNUM8* pattern);
    static void ClearIOFilterData(PDU_IO_FILTER_DATA& filter);
    static bool CopyIOFilterData(PDU_IO_FILTER_DATA& target, const PDU_IO_FILTER_DATA& source);
    static bool SerializeIOFilterData(PDU_IO_FILTER_DATA& filter, CArchiveBuffer& archive);

    static constexpr UNUM32 MinWireSize = 36;

    static constexpr pdu::SOperations<PDU_IO_FILTER_DATA> Operations{InitIOFilterData, ClearIOFilterData,
                                                                     CopyIOFilterData, SerializeIOFilterData};
};
