#include "j2534/ParameterList.h"

#include "j2534/Channel.h"
#include "j2534/Operation.h"
#include "j2534/Override.h"
#include "j2534/Protocols.h"

namespace
{

/// The single-wire channels derive the ComParams of these two from the state of the bus.
bool IsDownloadedByChannel(UNUM32 parameterId)
{
    return parameterId == SW_CAN_SPEEDCHANGE_ENABLE || parameterId == SW_CAN_RES_SWITCH;
}

} // namespace

J2534_LONG CJ2534ParameterList::Initialize(CJ2534Channel* pChannel)
{
    CJ2534Operation op("CJ2534ParameterList::Initialize()", 0x11040003);
    if (pChannel == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x11040001, "NULL pointer to CJ2534Channel.");
    m_pChannel = pChannel;

    AddAll({DATA_RATE, LOOPBACK});
    AddProtocolParameters(pChannel->GetProtocolType());
    if (pChannel->GetProtocolType() == ISO9141)
    {
        for (const UNUM32 parameterId : {P2_MIN, W5})
        {
            if (Override::AddsParameter(ISO9141, parameterId))
                AddJ2534Parameter(parameterId);
        }
    }
    m_bChanged = true;
    return STATUS_NOERROR;
}

void CJ2534ParameterList::AddProtocolParameters(UNUM32 protocolType)
{
    switch (protocolType)
    {
    case J1850PWM:
        AddAll({NODE_ADDRESS, NETWORK_LINE});
        break;
    case ISO9141:
        AddAll({W0});
        [[fallthrough]];
    case ISO14230:
        AddAll({P1_MAX, P3_MIN, P4_MIN, W1, W2, W3, W4, W4_MAX, W5, TIDLE, TINIL, TWUP, FIVE_BAUD_MOD});
        [[fallthrough]];
    case UBP_PS:
        AddAll({PARITY, DATA_BITS});
        break;
    case ISO15765:
    case FGA7274_PS:
    case SW_ISO15765_PS:
        AddAll({ISO15765_BS, ISO15765_STMIN, BS_TX, STMIN_TX, ISO15765_WFT_MAX, N_BR_MIN, CAN_MIXED_FORMAT});
        [[fallthrough]];
    case CAN:
    case SW_CAN_PS:
        AddAll({BIT_SAMPLE_POINT, SYNC_JUMP_WIDTH});
        break;
    case SCI_A_ENGINE:
    case SCI_A_TRANS:
    case SCI_B_ENGINE:
    case SCI_B_TRANS:
        AddAll({T1_MAX, T2_MAX, T3_MAX, T4_MAX, T5_MAX});
        break;
    default:
        break;
    }
    if (protocolType == SW_ISO15765_PS || protocolType == SW_CAN_PS)
        AddAll({SW_CAN_HS_DATA_RATE, SW_CAN_SPEEDCHANGE_ENABLE, SW_CAN_RES_SWITCH});
}

void CJ2534ParameterList::AddAll(std::initializer_list<UNUM32> parameterIds)
{
    for (const UNUM32 parameterId : parameterIds)
        AddJ2534Parameter(parameterId);
}

J2534_LONG CJ2534ParameterList::AddJ2534Parameter(UNUM32 parameterId)
{
    CJ2534Operation op("CJ2534ParameterList::AddJ2534Parameter()", 0x11050005);
    const auto withId = [parameterId](const char* message) { return CJ2534Text("%s (0x%08X)", message, parameterId); };

    auto pParameter = MakeOrNull<CJ2534Parameter>(parameterId);
    if (!pParameter)
        return op.Fail(ERR_FAILED, 0x11050001, withId("Error creating J2534 Parameter."));
    if (const J2534_LONG status = pParameter->Initialize(m_pChannel->GetProtocolID()))
        return op.Pass(status, 0x11050002, withId("Error initializing J2534 Parameter."));
    if (const J2534_LONG status = AddJ2534Parameter(std::move(pParameter)))
        return op.Pass(status, 0x11050003, withId("Error adding J2534 Parameter."));
    return STATUS_NOERROR;
}

J2534_LONG CJ2534ParameterList::AddJ2534Parameter(std::unique_ptr<CJ2534Parameter> pParameter)
{
    CJ2534Operation op("CJ2534ParameterList::AddJ2534Parameter()", 0x11060004);
    if (!pParameter)
        return op.Fail(ERR_NULL_PARAMETER, 0x11060001, "NULL pointer to CJ2534Parameter.");
    UNUM32 parameterId = 0;
    if (const J2534_LONG status = pParameter->GetParameter(&parameterId))
        return op.Pass(status, 0x11060002, "Error getting J2534 Parameter ID.");

    if (m_mapParameters.try_emplace(parameterId, std::move(pParameter)).second)
        m_bChanged = true;
    return STATUS_NOERROR;
}

J2534_LONG CJ2534ParameterList::DeleteJ2534Parameter(const CJ2534Parameter* pParameter)
{
    CJ2534Operation op("CJ2534ParameterList::DeleteJ2534Parameter()");
    if (pParameter == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x11070001, "Invalid pointer.");
    UNUM32 parameterId = 0;
    if (const J2534_LONG status = pParameter->GetParameter(&parameterId))
        return op.Pass(status, 0x11070002, "Error getting J2534 Parameter ID.");
    if (m_mapParameters.erase(parameterId) == 0)
        return op.Fail(ERR_FAILED, 0x11070003, "Error finding J2534 Parameter.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534ParameterList::ClearJ2534Parameters()
{
    const CJ2534Operation op("CJ2534ParameterList::ClearJ2534Parameters()");
    m_mapParameters.clear();
    return STATUS_NOERROR;
}

J2534_LONG CJ2534ParameterList::GetJ2534Parameter(UNUM32 parameterId, CJ2534Parameter** ppParameter) const
{
    CJ2534Operation op("CJ2534ParameterList::GetJ2534Parameter()");
    if (ppParameter == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x11080001, "NULL Parameter pointer pointer.");
    const auto found = m_mapParameters.find(parameterId);
    if (found == m_mapParameters.end())
        return op.Pass(ERR_NOT_SUPPORTED, 0x11080002, "J2534 Parameter was not in the list of J2534 Parameters.");
    *ppParameter = found->second.get();
    return STATUS_NOERROR;
}

J2534_LONG CJ2534ParameterList::GetJ2534ParameterValue(UNUM32 parameterId, UNUM32* pValue) const
{
    CJ2534Operation op("CJ2534ParameterList::GetJ2534ParameterValue()");
    if (pValue == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x11090001, "Null pointer to Value.");
    CJ2534Parameter* pParameter = nullptr;
    if (const J2534_LONG status = GetJ2534Parameter(parameterId, &pParameter))
        return op.Pass(status, 0x11090002, CJ2534Text("Error getting ParameterID: 0x%08X.", parameterId));
    return pParameter->GetValue(pValue);
}

J2534_LONG CJ2534ParameterList::SetJ2534ParameterValue(UNUM32 parameterId, UNUM32 value)
{
    CJ2534Operation op("CJ2534ParameterList::SetJ2534ParameterValue()");
    CJ2534Parameter* pParameter = nullptr;
    if (const J2534_LONG status = GetJ2534Parameter(parameterId, &pParameter))
        return op.Pass(status, 0x110A0001, "Error getting pointer to CJ2534Parameter.");
    if (const J2534_LONG status = pParameter->SetValue(m_pChannel->GetProtocolID(), value))
        return op.Pass(status, 0x110A0003, "Error setting J2534 Parameter value.");
    if (pParameter->IsChanged())
        m_bChanged = true;

    if (!pParameter->IsBoundTo(ComParam::CP_TIdle))
        return STATUS_NOERROR;
    for (const UNUM32 sharerId : {W5, W0, TIDLE})
    {
        const auto sharer = m_mapParameters.find(sharerId);
        if (sharer == m_mapParameters.end())
            continue;
        if (const J2534_LONG status = sharer->second->SetValue(m_pChannel->GetProtocolID(), value))
            return op.Pass(status, 0x110A0003, "Error setting J2534 Parameter value.");
    }
    return STATUS_NOERROR;
}

J2534_LONG CJ2534ParameterList::DownloadParameters()
{
    CJ2534Operation op("CJ2534ParameterList::DownloadParameters()", 0x110C0002);
    for (const auto& [parameterId, pParameter] : m_mapParameters)
    {
        if (!pParameter->IsChanged() || pParameter->IsBoundTo(ComParam::None) || IsDownloadedByChannel(parameterId))
            continue;

        const UNUM32 comParamId = pParameter->GetComParamId();
        UNUM32 current = 0;
        if (pParameter->IsBoundTo(ComParam::CP_UartConfig) &&
            m_pChannel->GetPDUValue(comParamId, &current) != STATUS_NOERROR)
            continue;

        // A value that the link did not take must not pass for set: the list stays changed, and the next download
        // sends it again.
        UNUM32 value = 0;
        if (pParameter->GetConvertedPDUValue(&value, current) != STATUS_NOERROR)
            continue;
        if (const J2534_LONG status = m_pChannel->SetPduComParam(comParamId, &value, sizeof(value), false))
            return op.Pass(status, 0x110C0001, "Error setting PDU ComParam value.");
    }
    m_bChanged = false;
    return STATUS_NOERROR;
}
