// GET_CONFIG and SET_CONFIG.
#include "j2534/Channel.h"

#include "j2534/Override.h"
#include "j2534/Protocols.h"

#include <algorithm>

namespace
{

bool Sets(const SCONFIG_LIST& list, UNUM32 parameterId)
{
    return std::any_of(list.ConfigPtr, list.ConfigPtr + list.NumOfParams,
                       [parameterId](const SCONFIG& config) { return config.Parameter == parameterId; });
}

} // namespace

J2534_LONG CJ2534Channel::GetJ2534ParameterValue(UNUM32 parameterId, UNUM32* pValue) const
{
    if (!m_pParameterList)
        return ERR_NOT_SUPPORTED;
    return m_pParameterList->GetJ2534ParameterValue(parameterId, pValue);
}

bool CJ2534Channel::IsMixedFormat() const
{
    UNUM32 format = 0;
    return GetJ2534ParameterValue(CAN_MIXED_FORMAT, &format) == STATUS_NOERROR && format != 0;
}

J2534_LONG CJ2534Channel::PassThruIoctl_GET_CONFIG(void* pInput)
{
    CJ2534Operation op("CJ2534Channel::PassThruIoctl_GET_CONFIG()");
    if (m_ulJ1962Pins == 0)
        return op.Fail(ERR_PIN_INVALID, 0x02180001, NoPinsToUse);
    const auto* pList = static_cast<const SCONFIG_LIST*>(pInput);
    if (pList == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x02180002, "NULL Input pointer.");
    if (pList->NumOfParams != 0 && pList->ConfigPtr == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x02180003, "NULL SCONFIG pointer.");

    for (UNUM32 i = 0; i < pList->NumOfParams; ++i)
    {
        SCONFIG& config = pList->ConfigPtr[i];
        UNUM32 value = m_ulJ1962Pins;
        if (config.Parameter != J1962_PINS)
        {
            if (const J2534_LONG status = GetJ2534ParameterValue(config.Parameter, &value))
                return op.Pass(status, 0x02180004, "Error reading parameter value.");
        }
        config.Value = value;
    }
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::PassThruIoctl_SET_CONFIG(void* pInput)
{
    CJ2534Operation op("CJ2534Channel::PassThruIoctl_SET_CONFIG()", 0x020E0009);
    const auto* pList = static_cast<const SCONFIG_LIST*>(pInput);
    const auto commit = [&](bool) { return CommitParameters(op, 0x020E0006); };
    if (const J2534_LONG status = SetConfig(op, pList, {0x020E0001, 0x020E0004}, commit, true))
        return status;
    if (m_bConnected && IsIso15765Type(m_ulProtocolType) && Sets(*pList, CAN_MIXED_FORMAT))
        return ClearAfterFormatChange(op);
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::SetConfig(CJ2534Operation& op, const SCONFIG_LIST* pList, ConfigLocations locations,
                                    const std::function<J2534_LONG(bool)>& commit, bool overrides)
{
    if (const J2534_LONG status = CheckConfigList(op, locations.list, pList))
        return status;

    // The pins change only when every entry has been taken: pins without a link would look like a lost device.
    std::optional<UNUM32> pins;
    for (UNUM32 i = 0; i < pList->NumOfParams; ++i)
    {
        SCONFIG& config = pList->ConfigPtr[i];
        if (overrides)
            Override::ReplaceValue(m_ulProtocolType, config);
        if (config.Parameter == J1962_PINS)
            pins = config.Value;
        else if (const J2534_LONG status = TakeConfig(op, config))
            return status;
    }
    return ApplyConfig(op, locations.connect, pins, [&] { return commit(pins.has_value()); });
}

J2534_LONG CJ2534Channel::TakeConfig(CJ2534Operation& op, const SCONFIG& config)
{
    if (const J2534_LONG status = m_pParameterList->SetJ2534ParameterValue(config.Parameter, config.Value))
        return op.Pass(status, 0x020E0003, ValueRefused);
    if (config.Parameter == DATA_RATE)
        m_ulBaudRate = config.Value;
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::CheckConfigList(CJ2534Operation& op, UNUM32 location, const SCONFIG_LIST* pList)
{
    if (pList == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, location, "NULL Input pointer.");
    if (pList->ConfigPtr == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, location + 1, "NULL SCONFIG pointer.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::ApplyConfig(CJ2534Operation& op, UNUM32 location, std::optional<UNUM32> pins,
                                      const std::function<J2534_LONG()>& commit)
{
    if (pins)
    {
        if (const J2534_LONG status = ConnectOnPins(*pins))
            return op.Pass(status, location, "Error connecting to vehicle.");
    }
    // Values set before the link exists go to it when it connects; once the device is lost, no link will.
    if (!m_bConnected)
    {
        if (m_bDeviceLost)
            return SetLastError(op.Fail(ERR_DEVICE_NOT_CONNECTED, location, "The Device is not connected."));
        return STATUS_NOERROR;
    }

    const J2534_LONG status = commit();
    if (status != STATUS_NOERROR && pins)
        AbandonConnection();
    return status;
}

J2534_LONG CJ2534Channel::CommitParameters(CJ2534Operation& op, UNUM32 location, bool wait)
{
    if (const J2534_LONG status = m_pParameterList->DownloadParameters())
        return op.Pass(status, location, "Error downloanding Parameter Values.");
    if (const J2534_LONG status = SendUpdateComPrimitive(wait))
        return op.Pass(status, location + 1, "Error committing Parameter Value.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::ClearAfterFormatChange(CJ2534Operation& op)
{
    if (const J2534_LONG status = m_pFilterList->ClearJ2534PassBlockFilters())
        return op.Pass(status, 0x02240002, "Error clearing Pass/Block Message Filters.");
    if (const J2534_LONG status = PassThruIoctl_CLEAR_TX_BUFFER())
        return op.Pass(status, 0x02240002, "Error clearing Tx buffer.");

    // A companion's receive buffer is its owner's.
    if (m_bPeriodicOnly)
        return STATUS_NOERROR;
    if (const J2534_LONG status = PassThruIoctl_CLEAR_RX_BUFFER())
        return op.Pass(status, 0x02240002, "Error clearing Rx Buffer.");
    return STATUS_NOERROR;
}
