#pragma once

#include "j2534/J2534.h"

#include <array>

class CJ2534Operation;

/// A pass, block or flow-control filter.
class CJ2534Filter : public CJ2534
{
public:
    static constexpr UNUM32 MaxDataSize = 12;

    /// Checks and copies the messages. `protocolId` is the channel's; `strict` is false in CAN mixed format, where an
    /// ISO 15765 channel also takes pass and block filters for its raw frames.
    J2534_LONG Initialize(UNUM32 protocolId, UNUM32 filterType, const PASSTHRU_MSG* pMask, const PASSTHRU_MSG* pPattern,
                          const PASSTHRU_MSG* pFlowControl, bool strict);

    /// ERR_NOT_UNIQUE when both are flow-control filters and share their pattern or their flow-control message.
    J2534_LONG IsUnique(const CJ2534Filter* pOther) const;
    /// Whether both have the same type, mask and pattern.
    bool IsSameAs(const CJ2534Filter& other) const;
    /// Whether this is the flow-control filter for a message to be sent that begins with `pData`.
    bool IsFlowControlFor(const UNUM8* pData) const;

    UNUM32 GetFilterType() const { return m_ulFilterType; }
    bool IsFlowControl() const { return m_ulFilterType == FLOW_CONTROL_FILTER; }
    bool IsStrict() const { return m_bStrict; }

    /// Whether the list already had an equal pass or block filter when it admitted this one.
    bool IsDuplicate() const { return m_bDuplicate; }
    void Admit(UNUM32 filterId, bool duplicate);

    J2534_LONG GetPduFilterType(UNUM32& type) const;
    J2534_LONG GetPduFilterNumber(UNUM32& number) const;
    J2534_LONG GetPduFilterCompareSize(UNUM32& size) const;
    /// These two write MaxDataSize bytes.
    J2534_LONG GetPduFilterMask(UNUM8* pMask) const;
    J2534_LONG GetPduFilterPattern(UNUM8* pPattern) const;

    J2534_LONG GetPduRespCanId(UNUM32* pId) const;
    J2534_LONG GetPduRespCanFormat(UNUM32* pFormat) const;
    J2534_LONG GetPduRespCanExtAddr(UNUM32* pAddress) const;
    J2534_LONG GetPduFlowControlCanId(UNUM32* pId) const;
    J2534_LONG GetPduFlowControlExtAddr(UNUM32* pAddress) const;

private:
    /// Zero beyond the data size.
    using Bytes = std::array<UNUM8, MaxDataSize>;

    J2534_LONG CheckPassBlock(CJ2534Operation& op, UNUM32 protocolId, const PASSTHRU_MSG* pMask,
                              const PASSTHRU_MSG* pPattern, const PASSTHRU_MSG* pFlowControl) const;
    J2534_LONG CheckFlowControl(CJ2534Operation& op, UNUM32 protocolId, const PASSTHRU_MSG* pMask,
                                const PASSTHRU_MSG* pPattern, const PASSTHRU_MSG* pFlowControl) const;
    Bytes BytesOf(const PASSTHRU_MSG* pMsg) const;
    UNUM32 ExtendedAddressOf(const Bytes& bytes) const;

    UNUM32 m_ulDataSize = 0;
    UNUM32 m_ulFilterType = 0;
    UNUM32 m_ulTxFlags = 0;
    Bytes m_Mask{};
    Bytes m_Pattern{};
    Bytes m_FlowControl{};
    bool m_bStrict = true;
    bool m_bDuplicate = false;
};
