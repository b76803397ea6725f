#include "j2534/Filter.h"

#include "j2534/Operation.h"
#include "j2534/Protocols.h"

#include <algorithm>

namespace
{

constexpr const char* NullMask = "NULL Mask Message pointer.";
constexpr const char* NullPattern = "NULL Pattern Message pointer.";
constexpr const char* MaskTooBig = "Mask Data Size is too big.";
constexpr const char* PatternTxFlagsDiffer = "Mask and Pattern TxFlags differ.";
constexpr const char* PatternSizeDiffers = "Mask and Pattern Data Sizes differ.";
constexpr const char* WrongMaskProtocol = "Mask ProtocolID differs from ProtocolID used during PassThruConnect().";
constexpr const char* WrongPatternProtocol =
    "Pattern ProtocolID differs from ProtocolID used during PassThruConnect().";

/// The bits of CP_CanRespUSDTFormat and CP_CanPhysReqFormat.
namespace CanFormat
{
constexpr UNUM32 SegmentedWithFlowControl = 0x05;
constexpr UNUM32 Id29Bit = 0x02;
constexpr UNUM32 ExtendedAddress = 0x08;
constexpr UNUM32 Padded = 0x30;
} // namespace CanFormat

/// In the first byte of an identifier, this marks a 29-bit one for the device.
constexpr UNUM8 Id29BitMark = 0x80;

UNUM32 CanIdOf(const UNUM8* pBytes)
{
    return UNUM32{pBytes[0]} << 24 | UNUM32{pBytes[1]} << 16 | UNUM32{pBytes[2]} << 8 | pBytes[3];
}

J2534_LONG Get(const char* function, UNUM32 value, UNUM32* pOut, UNUM32 location, const char* nullMessage)
{
    CJ2534Operation op(function);
    if (pOut == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, location, nullMessage);
    *pOut = value;
    return STATUS_NOERROR;
}

} // namespace

J2534_LONG CJ2534Filter::Initialize(UNUM32 protocolId, UNUM32 filterType, const PASSTHRU_MSG* pMask,
                                    const PASSTHRU_MSG* pPattern, const PASSTHRU_MSG* pFlowControl, bool strict)
{
    CJ2534Operation op("CJ2534Filter::Initialize()");
    if (const J2534_LONG status = SetProtocolType(protocolId))
        return op.Fail(status, 0x0E030001, "Error getting Protocol Type.");
    m_bStrict = strict;
    if (filterType < PASS_FILTER || filterType > FLOW_CONTROL_FILTER)
        return op.Pass(ERR_INVALID_FILTER_ID, 0x0E030017, "Invalid Filter Type");

    const auto check =
        filterType == FLOW_CONTROL_FILTER ? &CJ2534Filter::CheckFlowControl : &CJ2534Filter::CheckPassBlock;
    if (const J2534_LONG status = (this->*check)(op, protocolId, pMask, pPattern, pFlowControl))
        return status;

    m_ulFilterType = filterType;
    m_ulTxFlags = pMask->TxFlags;
    m_ulDataSize = pMask->DataSize;
    m_Mask = BytesOf(pMask);
    m_Pattern = BytesOf(pPattern);
    m_FlowControl = BytesOf(pFlowControl);
    if (filterType == PASS_FILTER && IsRawCanProtocol(pPattern->ProtocolID) && (m_ulTxFlags & CAN_29BIT_ID) != 0)
        m_Pattern[0] |= Id29BitMark;
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Filter::CheckPassBlock(CJ2534Operation& op, UNUM32 protocolId, const PASSTHRU_MSG* pMask,
                                        const PASSTHRU_MSG* pPattern, const PASSTHRU_MSG* pFlowControl) const
{
    if (pMask == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x0E030002, NullMask);
    if (pPattern == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x0E030003, NullPattern);
    if (pFlowControl != nullptr)
        return op.Fail(ERR_INVALID_MSG, 0x0E030004, "Valid Flow Control pointer.");
    if (pMask->DataSize > MaxDataSize)
        return op.Pass(ERR_INVALID_MSG, 0x0E030005, MaskTooBig);
    if (m_bStrict && IsIso15765Type(m_ulProtocolType))
        return op.Fail(ERR_FAILED, 0x0E030006, "Pass and Block Filters are not used for ISO15765.");
    if (pMask->TxFlags != pPattern->TxFlags)
        return op.Pass(ERR_INVALID_MSG, 0x0E030007, PatternTxFlagsDiffer);
    if (pMask->DataSize != pPattern->DataSize)
        return op.Pass(ERR_INVALID_MSG, 0x0E030008, PatternSizeDiffers);

    // In mixed format only a raw CAN ProtocolID of another bus is wrong.
    const auto suitsChannel = [&](UNUM32 id) {
        return id == protocolId || (!m_bStrict && (!IsRawCanProtocol(id) || id == RawCanProtocolOf(protocolId)));
    };
    if (!suitsChannel(pMask->ProtocolID))
        return op.Pass(ERR_MSG_PROTOCOL_ID, 0x0E030009, WrongMaskProtocol);
    if (!suitsChannel(pPattern->ProtocolID))
        return op.Pass(ERR_MSG_PROTOCOL_ID, 0x0E03000A, WrongPatternProtocol);
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Filter::CheckFlowControl(CJ2534Operation& op, UNUM32 protocolId, const PASSTHRU_MSG* pMask,
                                          const PASSTHRU_MSG* pPattern, const PASSTHRU_MSG* pFlowControl) const
{
    if (m_bStrict && !IsIso15765Type(m_ulProtocolType))
        return op.Pass(ERR_INVALID_FILTER_ID, 0x0E03000B, "FlowControl Filters are only used for ISO15765.");
    if (pMask == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x0E03000C, NullMask);
    if (pPattern == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x0E03000D, NullPattern);
    if (pFlowControl == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x0E03000E, "NULL FlowControl Message pointer.");
    if (pMask->DataSize > MaxDataSize)
        return op.Pass(ERR_INVALID_MSG, 0x0E03000F, MaskTooBig);
    if (pMask->TxFlags != pPattern->TxFlags)
        return op.Pass(ERR_INVALID_MSG, 0x0E030010, PatternTxFlagsDiffer);
    if (pMask->TxFlags != pFlowControl->TxFlags)
        return op.Pass(ERR_INVALID_MSG, 0x0E030011, "Mask and FlowControl TxFlags differ.");
    if (pMask->DataSize != pPattern->DataSize)
        return op.Pass(ERR_INVALID_MSG, 0x0E030012, PatternSizeDiffers);
    if (pMask->DataSize != pFlowControl->DataSize)
        return op.Pass(ERR_INVALID_MSG, 0x0E030013, "Mask and FlowControl Data Sizes differ.");
    if (pMask->ProtocolID != protocolId)
        return op.Pass(ERR_MSG_PROTOCOL_ID, 0x0E030014, WrongMaskProtocol);
    if (pPattern->ProtocolID != protocolId)
        return op.Pass(ERR_MSG_PROTOCOL_ID, 0x0E030015, WrongPatternProtocol);
    if (pFlowControl->ProtocolID != protocolId)
        return op.Pass(ERR_MSG_PROTOCOL_ID, 0x0E030016,
                       "FlowControl ProtocolID differs from ProtocolID used during PassThruConnect().");
    return STATUS_NOERROR;
}

CJ2534Filter::Bytes CJ2534Filter::BytesOf(const PASSTHRU_MSG* pMsg) const
{
    Bytes bytes{};
    if (pMsg != nullptr)
        std::copy_n(pMsg->Data, m_ulDataSize, bytes.begin());
    return bytes;
}

J2534_LONG CJ2534Filter::IsUnique(const CJ2534Filter* pOther) const
{
    CJ2534Operation op("CJ2534Filter::IsUnique()");
    if (!IsFlowControl() || !pOther->IsFlowControl() || m_ulDataSize != pOther->m_ulDataSize)
        return STATUS_NOERROR;
    if (m_Pattern == pOther->m_Pattern)
        return op.Pass(ERR_NOT_UNIQUE, 0x0E040001, "Pattern data is not unique.");
    if (m_FlowControl == pOther->m_FlowControl)
        return op.Pass(ERR_NOT_UNIQUE, 0x0E040002, "FlowControl data is not unique.");
    return STATUS_NOERROR;
}

bool CJ2534Filter::IsSameAs(const CJ2534Filter& other) const
{
    return m_ulFilterType == other.m_ulFilterType && m_ulDataSize == other.m_ulDataSize && m_Mask == other.m_Mask &&
           m_Pattern == other.m_Pattern;
}

bool CJ2534Filter::IsFlowControlFor(const UNUM8* pData) const
{
    return IsFlowControl() && std::equal(pData, pData + m_ulDataSize, m_FlowControl.begin());
}

void CJ2534Filter::Admit(UNUM32 filterId, bool duplicate)
{
    m_ulID = filterId;
    m_bDuplicate = duplicate;
}

J2534_LONG CJ2534Filter::GetPduFilterType(UNUM32& type) const
{
    CJ2534Operation op("CJ2534Filter::GetPduFilterType()");
    if (IsIso15765Type(m_ulProtocolType) && (m_bStrict || IsFlowControl()))
        return op.Fail(ERR_FAILED, 0x0E050000 + m_ulFilterType, "Invalid Filter Type for ISO15765 Protocol.");
    if (m_ulFilterType != PASS_FILTER && m_ulFilterType != BLOCK_FILTER)
        return op.Fail(ERR_FAILED, 0x0E050004, "Invalid Filter Type for non-ISO15765 Protocol.");
    type = m_ulFilterType == PASS_FILTER ? PDU_FLT_PASS : PDU_FLT_BLOCK;
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Filter::GetPduFilterNumber(UNUM32& number) const
{
    const CJ2534Operation op("CJ2534Filter::GetPduFilterNumber()");
    number = m_ulID;
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Filter::GetPduFilterCompareSize(UNUM32& size) const
{
    const CJ2534Operation op("CJ2534Filter::GetPduFilterCompareSize()");
    size = m_ulDataSize;
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Filter::GetPduFilterMask(UNUM8* pMask) const
{
    CJ2534Operation op("CJ2534Filter::GetPduFilterMask()");
    if (pMask == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x0E080001, "Null Filter Mask pointer.");
    std::copy(m_Mask.begin(), m_Mask.end(), pMask);
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Filter::GetPduFilterPattern(UNUM8* pPattern) const
{
    CJ2534Operation op("CJ2534Filter::GetPduFilterPattern()");
    if (pPattern == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x0E090001, "Null Filter Pattern pointer.");
    std::copy(m_Pattern.begin(), m_Pattern.end(), pPattern);
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Filter::GetPduRespCanId(UNUM32* pId) const
{
    return Get("CJ2534Filter::GetPduRespCanId()", CanIdOf(m_Pattern.data()), pId, 0x0E0A0001,
               "Null Response CAN ID pointer.");
}

J2534_LONG CJ2534Filter::GetPduFlowControlCanId(UNUM32* pId) const
{
    return Get("CJ2534Filter::GetPduFlowControlCanId()", CanIdOf(m_FlowControl.data()), pId, 0x0E0B0001,
               "Null Response CAN ID pointer.");
}

J2534_LONG CJ2534Filter::GetPduRespCanFormat(UNUM32* pFormat) const
{
    UNUM32 format = 0;
    if (IsIso15765Type(m_ulProtocolType) || m_ulProtocolType == CAN || m_ulProtocolType == SW_CAN_PS)
    {
        format |= (m_ulTxFlags & ISO15765_ADDR_TYPE) != 0 ? CanFormat::ExtendedAddress : 0;
        format |= (m_ulTxFlags & CAN_29BIT_ID) != 0 ? CanFormat::Id29Bit : 0;
        format |= (m_ulTxFlags & ISO15765_FRAME_PAD) != 0 ? CanFormat::Padded : 0;
    }
    if (IsIso15765Type(m_ulProtocolType) && IsFlowControl())
        format |= CanFormat::SegmentedWithFlowControl;
    return Get("CJ2534Filter::GetPduRespCanFormat()", format, pFormat, 0x0E0C0001, "Null Response CAN Format pointer.");
}

UNUM32 CJ2534Filter::ExtendedAddressOf(const Bytes& bytes) const
{
    const bool canBus = IsIso15765Type(m_ulProtocolType) || m_ulProtocolType == CAN;
    return canBus && (m_ulTxFlags & ISO15765_ADDR_TYPE) != 0 ? bytes[4] : 0;
}

J2534_LONG CJ2534Filter::GetPduRespCanExtAddr(UNUM32* pAddress) const
{
    return Get("CJ2534Filter::GetPduRespCanExtAddr()", ExtendedAddressOf(m_Pattern), pAddress, 0x0E0D0001,
               "Null Response CAN ID pointer.");
}

J2534_LONG CJ2534Filter::GetPduFlowControlExtAddr(UNUM32* pAddress) const
{
    return Get("CJ2534Filter::GetPduFlowControlExtAddr()", ExtendedAddressOf(m_FlowControl), pAddress, 0x0E0D0001,
               "Null FlowControl CAN ID pointer.");
}
