#pragma once

#include "pdu-data/PDUComParam.h"

/// Chooses the kind of ComParam by its data type.
class CPDUComParamUtil
{
public:
    /// An empty ComParam of the kind that holds `dataType`; null for an unknown type or when memory has run out.
    static std::unique_ptr<CPDUComParam> CreateComParam(T_PDU_PT dataType);
    /// The same for a caller that owns through a plain pointer: 0, or -1 with a null `comParam`.
    static int CreateComParam(T_PDU_PT dataType, CPDUComParam*& comParam);

    // The kind's static functions on a bare item. An unknown data type fails, and is not cleared.
    static bool CopyComParam(PDU_PARAM_ITEM& target, const PDU_PARAM_ITEM& source);
    static bool SerializeComParam(T_PDU_PT dataType, PDU_PARAM_ITEM& item, CArchiveBuffer& archive);
    static void ClearComParam(PDU_PARAM_ITEM& item);
};
