#pragma once

#include "pdu-data/PDUDataHolder.h"

/// The position of a flag.
struct CPDUFlagLocHolder
{
    UNUM32 m_uiByte; ///< counted from the first flag byte
    UNUM32 m_uiBit;  ///< 0 is the least significant
};

/// The flag bytes of a transmission, of a result or of the creation of a link.
class CPDUFlagData : public CPDUDataHolder<CPDUFlagData, PDU_FLAG_DATA>
{
public:
    // TxFlag
    static constexpr CPDUFlagLocHolder REMOTE_FRAME{0, 7};
    static constexpr CPDUFlagLocHolder SUPPRESS_POS_RESP{0, 6};
    static constexpr CPDUFlagLocHolder ENABLE_EXTRA_INFO{0, 5};
    static constexpr CPDUFlagLocHolder CAN_FORCE_UUDT{0, 2};
    static constexpr CPDUFlagLocHolder SCI_TX_VOLTAGE{1, 7};
    static constexpr CPDUFlagLocHolder SCI_MODE{1, 6};
    static constexpr CPDUFlagLocHolder WAIT_P3_MIN_ONLY{2, 1};
    static constexpr CPDUFlagLocHolder CAN_29BIT_ID{2, 0};
    static constexpr CPDUFlagLocHolder ISO15765_ADDR_TYPE{3, 7};
    static constexpr CPDUFlagLocHolder ISO15765_FRAME_PAD{3, 6};
    static constexpr CPDUFlagLocHolder MULTI_MESSAGE_COP{3, 5};
    static constexpr CPDUFlagLocHolder J1587_MANAGED_CONNECTION{3, 4};
    static constexpr CPDUFlagLocHolder J1587_RSD{3, 3};

    // RxFlag
    static constexpr CPDUFlagLocHolder FT_ERROR{0, 0};
    static constexpr CPDUFlagLocHolder SPD_CHG_EVENT{1, 2};
    static constexpr CPDUFlagLocHolder ECU_TIMING_CHANGE{1, 1};
    static constexpr CPDUFlagLocHolder SW_CAN_HV_RX{1, 0};
    static constexpr CPDUFlagLocHolder CAN_SEGMENTATION{3, 6};
    static constexpr CPDUFlagLocHolder ISO15765_PADDING_ERROR{3, 4};
    static constexpr CPDUFlagLocHolder TX_INDICATION{3, 3};
    static constexpr CPDUFlagLocHolder RX_BREAK{3, 2};
    static constexpr CPDUFlagLocHolder START_OF_MESSAGE{3, 1};
    static constexpr CPDUFlagLocHolder TX_MSG_TYPE{3, 0};

    // Creation of a ComLogicalLink
    static constexpr CPDUFlagLocHolder CLL_RAW_MODE{0, 7};
    static constexpr CPDUFlagLocHolder CLL_CHKSUM_MODE{0, 6};
    static constexpr CPDUFlagLocHolder CLL_SUPPRESS_COPST_EXECUTING{1, 0};

    CPDUFlagData() : CPDUDataHolder(SID_FLAG_DATA) {}

    bool SetData(UNUM32 count, const UNUM8* bytes) { return Assign({count, pdu::ForCopying(bytes)}); }

    static void InitFlagData(PDU_FLAG_DATA& flags);
    /// A count without bytes is dropped.
    static bool SetFlagData(PDU_FLAG_DATA& flags, UNUM32 count, const UNUM8* bytes);
    static void ClearFlagData(PDU_FLAG_DATA& flags);
    static bool CopyFlagData(PDU_FLAG_DATA& target, const PDU_FLAG_DATA& source);
    static bool SerializeFlagData(PDU_FLAG_DATA& flags, CArchiveBuffer& archive);

    /// Decodes at most 100 flag bytes from a plain byte range. Up to `capacity` of them go into `inlineBuffer`, and
    /// flags that point there must not be given to ClearFlagData.
    static bool DeserializeFlagData(PDU_FLAG_DATA& flags, const UNUM8*& cursor, UNUM32& remaining, UNUM32 capacity,
                                    UNUM8* inlineBuffer);

    /// Whether a flag is set. One beyond the bytes that are there is not.
    static bool CheckFlagData(const PDU_FLAG_DATA& flags, const CPDUFlagLocHolder& position);

    static constexpr pdu::SOperations<PDU_FLAG_DATA> Operations{InitFlagData, ClearFlagData, CopyFlagData,
                                                                SerializeFlagData};
};
