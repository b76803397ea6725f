#pragma once

#include "j2534/ComParamTable.h"
#include "j2534/J2534.h"
#include "qorn/PDUTypes.h"

#include <array>
#include <atomic>

/// One configuration parameter of a channel: its value in J2534 units and the ComParam that it goes to. The
/// application's threads and the event thread may use the value at once.
class CJ2534Parameter : public CJ2534
{
public:
    struct ObjectId
    {
        const char* name;
        UNUM32 id;
    };

    /// Indexed by ComParam. The server fills in the ids before the first channel exists.
    static std::array<ObjectId, ComParamCount> m_PDU_ObjectIDs;

    /// The D-PDU id of a ComParam; 0 for ComParam::None.
    static UNUM32 IdOf(ComParam comParam);

    static J2534_LONG GetPduComParamId(UNUM32 parameterId, UNUM32* pId);
    static J2534_LONG GetDefaultValue(UNUM32 protocolId, UNUM32 parameterId, UNUM32* pValue);
    static J2534_LONG ValidateValue(UNUM32 protocolId, UNUM32 parameterId, UNUM32 value);

    explicit CJ2534Parameter(UNUM32 parameterId = 0) : m_ulParameterID(parameterId) {}

    /// Binds the parameter to its ComParam and gives it its default.
    J2534_LONG Initialize(UNUM32 protocolId);

    J2534_LONG SetValue(UNUM32 protocolId, UNUM32 value);
    J2534_LONG GetValue(UNUM32* pValue) const;
    J2534_LONG SetParameter(UNUM32 parameterId);
    J2534_LONG GetParameter(UNUM32* pParameterId) const;

    UNUM32 GetComParamId() const { return m_uiComParamId; }
    bool IsBoundTo(ComParam comParam) const;

    /// Only a changed parameter is downloaded. A download leaves the mark; MarkUnchanged is for a value that came
    /// from the link.
    bool IsChanged() const { return m_bChanged; }
    void MarkUnchanged() { m_bChanged = false; }

    /// The value as its ComParam takes it. PARITY and DATA_BITS are merged into `current`, the ComParam's value now.
    J2534_LONG GetConvertedPDUValue(UNUM32* pValue, UNUM32 current) const;

    J2534_LONG ConvertJ2534ValueToUNUM8(UNUM8* pValue) const;
    J2534_LONG ConvertJ2534ValueToSNUM8(SNUM8* pValue) const;
    J2534_LONG ConvertJ2534ValueToUNUM16(UNUM16* pValue) const;
    J2534_LONG ConvertJ2534ValueToSNUM16(SNUM16* pValue) const;
    /// As GetConvertedPDUValue, with `current` taken from *pValue.
    J2534_LONG ConvertJ2534ValueToUNUM32(UNUM32* pValue) const;
    J2534_LONG ConvertJ2534ValueToSNUM32(SNUM32* pValue) const;
    /// The field must hold exactly four bytes.
    J2534_LONG ConvertJ2534ValueToBYTEFIELD(PDU_PARAM_BYTEFIELD_DATA* pField) const;

private:
    UNUM32 m_ulParameterID;
    UNUM32 m_uiComParamId = 0;
    std::atomic<UNUM32> m_ulValue{0};
    std::atomic<bool> m_bChanged{false};
};
