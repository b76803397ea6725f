#include "j2534/Parameter.h"

#include "j2534/Operation.h"
#include "j2534/Protocols.h"

namespace
{

/// How a J2534 value becomes the value of its ComParam.
enum Conversion
{
    Unchanged,
    Milliseconds,
    HalfMilliseconds,
    SeparationTime,
    UartParity,
    UartDataBits
};

struct ParameterInfo
{
    UNUM32 id;
    ComParam comParam;
    Conversion conversion;
    UNUM32 min;
    UNUM32 max;
    UNUM32 defaultValue;
};

constexpr UNUM32 Any = 0xFFFFFFFF;

/// As BS_TX or STMIN_TX: use what the control unit asks for.
constexpr UNUM32 NoOverride = 0xFFFF;

constexpr UNUM32 HighestPin = 16;

// IsAccepted and DefaultOf hold the exceptions to these ranges and defaults.
constexpr ParameterInfo Parameters[] = {
    {DATA_RATE, ComParam::CP_Baudrate, Unchanged, 5, 500000, 0},
    {LOOPBACK, ComParam::CP_Loopback, Unchanged, 0, 1, 0},
    {NODE_ADDRESS, ComParam::CP_TesterSourceAddress, Unchanged, 0, 255, 255},
    {NETWORK_LINE, ComParam::CP_NetworkLine, Unchanged, 0, 2, 0},
    {P1_MIN, ComParam::CP_P1Min, Unchanged, 0, Any, Any},
    {P1_MAX, ComParam::CP_P1Max, HalfMilliseconds, 1, 65535, 40},
    {P2_MIN, ComParam::CP_P2Min, Unchanged, 0, Any, Any},
    {P2_MAX, ComParam::CP_P2Max, Unchanged, 0, Any, Any},
    {P3_MIN, ComParam::CP_P3Min, HalfMilliseconds, 0, 65535, 110},
    {P3_MAX, ComParam::CP_P3Max, Unchanged, 0, Any, Any},
    {P4_MIN, ComParam::CP_P4Min, HalfMilliseconds, 0, 65535, 10},
    {P4_MAX, ComParam::CP_P4Max, Unchanged, 0, Any, Any},
    {W1, ComParam::CP_W1Max, Milliseconds, 0, 65535, 300},
    {W2, ComParam::CP_W2Max, Milliseconds, 0, 65535, 20},
    {W3, ComParam::CP_W3Max, Milliseconds, 0, 65535, 20},
    {W4, ComParam::CP_W4Min, Milliseconds, 0, 65535, 25},
    {W5, ComParam::CP_TIdle, Milliseconds, 0, 65535, 300},
    {TIDLE, ComParam::CP_TIdle, Milliseconds, 0, 65535, 300},
    {TINIL, ComParam::CP_TInil, Milliseconds, 0, 65535, 25},
    {TWUP, ComParam::CP_TWup, Milliseconds, 0, 65535, 50},
    {PARITY, ComParam::CP_UartConfig, UartParity, 0, 2, 0},
    {BIT_SAMPLE_POINT, ComParam::CP_BitSamplePoint, Unchanged, 0, 100, 80},
    {SYNC_JUMP_WIDTH, ComParam::CP_SyncJumpWidth, Unchanged, 0, 100, 15},
    {W0, ComParam::CP_TIdle, Milliseconds, 0, 65535, 300},
    {T1_MAX, ComParam::CP_T1Max, Milliseconds, 0, 65535, 20},
    {T2_MAX, ComParam::CP_T2Max, Milliseconds, 0, 65535, 100},
    {T4_MAX, ComParam::CP_T4Max, Milliseconds, 0, 65535, 20},
    {T5_MAX, ComParam::CP_T5Max, Milliseconds, 0, 65535, 100},
    {ISO15765_BS, ComParam::CP_BlockSize, Unchanged, 0, 255, 0},
    {ISO15765_STMIN, ComParam::CP_StMin, Unchanged, 0, 255, 0},
    {DATA_BITS, ComParam::CP_UartConfig, UartDataBits, 0, 1, 0},
    {FIVE_BAUD_MOD, ComParam::CP_5BaudMode, Unchanged, 0, 4, 0},
    {BS_TX, ComParam::CP_BlockSizeOverride, Unchanged, 0, 255, NoOverride},
    {STMIN_TX, ComParam::CP_StMinOverride, SeparationTime, 0, 255, NoOverride},
    {T3_MAX, ComParam::CP_T3Max, Milliseconds, 0, 65535, 50},
    {ISO15765_WFT_MAX, ComParam::CP_CanMaxNumWaitFrames, Unchanged, 0, 255, 0},
    {W4_MAX, ComParam::CP_W4Max, Milliseconds, 0, 65535, 50},
    {N_BR_MIN, ComParam::CP_BrTxMin, Milliseconds, 0, 65535, 0},
    {CAN_MIXED_FORMAT, ComParam::CP_CanMixedFormat, Unchanged, 0, 2, 0},
    {J1962_PINS, ComParam::None, Unchanged, 0, Any, 0},
    {SW_CAN_HS_DATA_RATE, ComParam::None, Unchanged, 5, 500000, 83333},
    {SW_CAN_SPEEDCHANGE_ENABLE, ComParam::CP_ChangeSpeedCtrl, Unchanged, 0, 1, 0},
    {SW_CAN_RES_SWITCH, ComParam::CP_ChangeSpeedResCtrl, Unchanged, 0, 2, 0},

    // No channel has the rest. 0x8026 and 0x8027 accept no value at all.
    {0x8020, ComParam::None, Unchanged, 0, Any, 0},
    {0x8021, ComParam::None, Unchanged, 0, Any, 0},
    {0x8022, ComParam::None, Unchanged, 1, Any, 1},
    {0x8023, ComParam::None, Unchanged, 1, 1032, 1},
    {0x8024, ComParam::None, Unchanged, 0, Any, 0},
    {0x8025, ComParam::None, Unchanged, 1, 32, 0},
    {0x8026, ComParam::None, Unchanged, 1, 0, 0},
    {0x8027, ComParam::None, Unchanged, 1, 0, 0},
    {0x8028, ComParam::CP_TIdle, Milliseconds, 0, 65535, 10},
    {0x8029, ComParam::CP_W1Max, Milliseconds, 0, 65535, 400},
    {0x802A, ComParam::CP_W2Max, Milliseconds, 0, 65535, 200},
    {0x802B, ComParam::CP_W3Max, Milliseconds, 0, 65535, 200},
    {0x802C, ComParam::CP_W4Max, Milliseconds, 0, 65535, 1},
    {0x802D, ComParam::None, Unchanged, 0, 65535, 1000},
    {0x802E, ComParam::None, Unchanged, 0, 65535, 200},
    {0x802F, ComParam::None, Unchanged, 0, 65535, 1},
    {0x8030, ComParam::None, Unchanged, 0, 65535, 40},
    {0x8031, ComParam::None, Unchanged, 0, 65535, 1},
    {0x8032, ComParam::None, Unchanged, 0, 65535, 0},
    {0x8033, ComParam::None, Unchanged, 0, 65535, 0},
    {0x8034, ComParam::None, Unchanged, 0, 65535, 0},
    {0x8035, ComParam::None, Unchanged, 0, 65535, 0},
    {0x8036, ComParam::None, Unchanged, 0, 65535, 0},
    {0x8037, ComParam::None, Unchanged, 0, 65535, 0},
    {0x8038, ComParam::None, Unchanged, 0, 65535, 0},
    {0x8039, ComParam::None, Unchanged, 0, 65535, 0},
    {0x803A, ComParam::None, Unchanged, 0, 65535, 0},
    {0x803B, ComParam::None, Unchanged, 0, 65535, 0},
    {0x10000, ComParam::None, Unchanged, 0, Any, 0},
    {0x10001, ComParam::CP_ChangeSpeedCtrl, Unchanged, 0, 1, 0},
};

const ParameterInfo* FindParameter(UNUM32 parameterId)
{
    for (const ParameterInfo& parameter : Parameters)
    {
        if (parameter.id == parameterId)
            return &parameter;
    }
    return nullptr;
}

bool IsWithin(UNUM32 value, UNUM32 min, UNUM32 max)
{
    return value >= min && value <= max;
}

bool IsDataRateAccepted(const ParameterInfo& parameter, UNUM32 protocolId, UNUM32 rate)
{
    // 41600 and 83300, give or take two per cent.
    if (protocolId == J1850PWM)
        return IsWithin(rate, 40768, 42432) || IsWithin(rate, 81634, 84966);

    const ProtocolInfo* pProtocol = FindProtocol(protocolId);
    const UNUM32 type = pProtocol != nullptr ? pProtocol->type : 0;
    if (type == J1850PWM)
        return rate == 41600 || rate == 83300;
    if (type == J1850VPW && protocolId != J1850VPW)
        return rate == 10400 || rate == 41600;
    return IsWithin(rate, parameter.min, parameter.max);
}

bool IsAccepted(const ParameterInfo& parameter, UNUM32 protocolId, UNUM32 value)
{
    switch (parameter.id)
    {
    case DATA_RATE:
        return IsDataRateAccepted(parameter, protocolId, value);
    case J1962_PINS:
        return (value >> 8) <= HighestPin && (value & 0xFF) <= HighestPin;
    case BS_TX:
    case STMIN_TX:
        return value <= parameter.max || value == NoOverride;
    default:
        return IsWithin(value, parameter.min, parameter.max);
    }
}

UNUM32 DefaultOf(const ParameterInfo& parameter, UNUM32 protocolId)
{
    const ProtocolInfo* pProtocol = FindProtocol(protocolId);
    if (parameter.id == DATA_RATE && pProtocol != nullptr)
        return pProtocol->dataRate;
    if (parameter.id == J1962_PINS && pProtocol != nullptr)
        return pProtocol->pins;
    if (parameter.id == T3_MAX && IsWithin(protocolId, SCI_A_ENGINE, SCI_B_TRANS))
        return 0;
    return parameter.defaultValue;
}

/// ComParams take microseconds. CP_UartConfig is 6 * (0 for seven data bits, 1 for eight) + 3 * stop bits + parity.
UNUM32 Convert(Conversion conversion, UNUM32 value, UNUM32 current)
{
    switch (conversion)
    {
    case Milliseconds:
        return value * 1000;
    case HalfMilliseconds:
        return (value * 1000) >> 1;
    case SeparationTime:
        if (IsWithin(value, 0xF1, 0xF9))
            return (value - 0xF0) * 100;
        return value == NoOverride ? value : value * 1000;
    case UartParity:
        return 3 * (current / 3) + value;
    case UartDataBits:
        return current % 6 + (value == 0 ? 6 : 0);
    case Unchanged:
        break;
    }
    return value;
}

template <class T>
J2534_LONG Narrow(const char* function, UNUM32 location, UNUM32 value, T* pValue)
{
    CJ2534Operation op(function);
    if (pValue == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, location, "NULL pointer to PDU Value.");
    *pValue = static_cast<T>(value);
    return STATUS_NOERROR;
}

} // namespace

#define QORN_ROW(name) {#name, 0},
std::array<CJ2534Parameter::ObjectId, ComParamCount> CJ2534Parameter::m_PDU_ObjectIDs = {
    {QORN_J2534_COMPARAMS(QORN_ROW)}};
#undef QORN_ROW

UNUM32 CJ2534Parameter::IdOf(ComParam comParam)
{
    return comParam != ComParam::None ? m_PDU_ObjectIDs[static_cast<std::size_t>(comParam)].id : 0;
}

J2534_LONG CJ2534Parameter::GetPduComParamId(UNUM32 parameterId, UNUM32* pId)
{
    CJ2534Operation op("CJ2534Parameter::GetPduComParamId()");
    if (pId == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x10030001, "Invalid pointer.");

    const ParameterInfo* pParameter = FindParameter(parameterId);
    *pId = pParameter != nullptr ? IdOf(pParameter->comParam) : 0;
    if (pParameter == nullptr)
        return op.Pass(ERR_NOT_SUPPORTED, 0x10030002, "Unsupported Parameter");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Parameter::GetDefaultValue(UNUM32 protocolId, UNUM32 parameterId, UNUM32* pValue)
{
    CJ2534Operation op("CJ2534Parameter::GetDefaultValue()");
    if (pValue == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x10040001, "Invalid pointer.");

    const ParameterInfo* pParameter = FindParameter(parameterId);
    *pValue = pParameter != nullptr ? DefaultOf(*pParameter, protocolId) : Any;
    if (pParameter == nullptr)
        return op.Pass(ERR_NOT_SUPPORTED, 0x10040002, "");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Parameter::ValidateValue(UNUM32 protocolId, UNUM32 parameterId, UNUM32 value)
{
    CJ2534Operation op("CJ2534Parameter::ValidateValue()");
    const ParameterInfo* pParameter = FindParameter(parameterId);
    if (pParameter == nullptr)
        return op.Pass(ERR_NOT_SUPPORTED, 0x10050001, "Unsupported Parameter.");
    if (!IsAccepted(*pParameter, protocolId, value))
        return op.Fail(ERR_INVALID_IOCTL_VALUE, 0x10050002, "Invalid Parameter value.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Parameter::Initialize(UNUM32 protocolId)
{
    CJ2534Operation op("CJ2534Parameter::Initialize()");
    if (const J2534_LONG status = GetPduComParamId(m_ulParameterID, &m_uiComParamId))
        return op.Pass(status, 0x10020002, "Error getting PDU ParamId.");
    UNUM32 value = 0;
    if (const J2534_LONG status = GetDefaultValue(protocolId, m_ulParameterID, &value))
        return op.Pass(status, 0x10020004, "Error getting default value.");
    m_ulValue = value;
    m_bChanged = true;
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Parameter::SetValue(UNUM32 protocolId, UNUM32 value)
{
    CJ2534Operation op("CJ2534Parameter::SetValue()");
    if (const J2534_LONG status = ValidateValue(protocolId, m_ulParameterID, value))
        return op.Pass(status, 0x10070001, "Error setting PDU ComParam value.");
    if (m_ulValue.exchange(value) != value)
        m_bChanged = true;
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Parameter::GetValue(UNUM32* pValue) const
{
    CJ2534Operation op("CJ2534Parameter::GetValue()");
    if (pValue == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x10080001, "Invalid Parameter pointer.");
    *pValue = m_ulValue;
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Parameter::SetParameter(UNUM32 parameterId)
{
    const CJ2534Operation op("CJ2534Parameter::SetParameter()");
    m_ulParameterID = parameterId;
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Parameter::GetParameter(UNUM32* pParameterId) const
{
    CJ2534Operation op("CJ2534Parameter::GetParameter()");
    if (pParameterId == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x100A0001, "Invalid Parameter pointer.");
    *pParameterId = m_ulParameterID;
    return STATUS_NOERROR;
}

bool CJ2534Parameter::IsBoundTo(ComParam comParam) const
{
    const ParameterInfo* pParameter = FindParameter(m_ulParameterID);
    return comParam == (pParameter != nullptr ? pParameter->comParam : ComParam::None);
}

J2534_LONG CJ2534Parameter::GetConvertedPDUValue(UNUM32* pValue, UNUM32 current) const
{
    const ParameterInfo* pParameter = FindParameter(m_ulParameterID);
    const UNUM32 value = Convert(pParameter != nullptr ? pParameter->conversion : Unchanged, m_ulValue, current);
    return Narrow("CJ2534Parameter::GetConvertedPDUValue()", 0x100F0001, value, pValue);
}

J2534_LONG CJ2534Parameter::ConvertJ2534ValueToUNUM8(UNUM8* pValue) const
{
    return Narrow("CJ2534Parameter::ConvertJ2534ValueToUNUM8()", 0x100B0001, m_ulValue, pValue);
}

J2534_LONG CJ2534Parameter::ConvertJ2534ValueToSNUM8(SNUM8* pValue) const
{
    return Narrow("CJ2534Parameter::ConvertJ2534ValueToSNUM8()", 0x100C0001, m_ulValue, pValue);
}

J2534_LONG CJ2534Parameter::ConvertJ2534ValueToUNUM16(UNUM16* pValue) const
{
    return Narrow("CJ2534Parameter::ConvertJ2534ValueToUNUM16()", 0x100D0001, m_ulValue, pValue);
}

J2534_LONG CJ2534Parameter::ConvertJ2534ValueToSNUM16(SNUM16* pValue) const
{
    return Narrow("CJ2534Parameter::ConvertJ2534ValueToSNUM16()", 0x100E0001, m_ulValue, pValue);
}

J2534_LONG CJ2534Parameter::ConvertJ2534ValueToUNUM32(UNUM32* pValue) const
{
    return GetConvertedPDUValue(pValue, pValue != nullptr ? *pValue : 0);
}

J2534_LONG CJ2534Parameter::ConvertJ2534ValueToSNUM32(SNUM32* pValue) const
{
    return Narrow("CJ2534Parameter::ConvertJ2534ValueToSNUM32()", 0x10100001, m_ulValue, pValue);
}

J2534_LONG CJ2534Parameter::ConvertJ2534ValueToBYTEFIELD(PDU_PARAM_BYTEFIELD_DATA* pField) const
{
    CJ2534Operation op("CJ2534Parameter::ConvertJ2534ValueToBYTEFIELD()");
    if (pField == nullptr || pField->pDataArray == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x10110001, "NULL pointer to PDU Value.");
    const UNUM32 value = m_ulValue;
    if (pField->ParamMaxLen != sizeof(value))
        return op.Pass(ERR_INVALID_IOCTL_VALUE, 0x10110002, "BYTEFIELD value is not valid.");

    for (UNUM32 i = 0; i < sizeof(value); ++i)
        pField->pDataArray[i] = static_cast<UNUM8>(value >> (8 * i));
    pField->ParamActLen = sizeof(value);
    return STATUS_NOERROR;
}
