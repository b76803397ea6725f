#include "j2534/protocols/SingleWireChannel.h"

#include "j2534/CopFlags.h"

#include <chrono>
#include <string_view>
#include <thread>

namespace
{

/// How the reports of the two classes differ.
template <class Base>
struct Reports;

template <>
struct Reports<CJ2534Channel_CAN>
{
    static constexpr const char* ClassName = "CJ2534Channel_SWCAN";
    static constexpr UNUM32 ClassCode = 0x0A000000;
    static constexpr const char* RateIsBusy = "Error changing DataRate during SpeedChange process.";
};

template <>
struct Reports<CJ2534Channel_ISO15765>
{
    static constexpr const char* ClassName = "CJ2534Channel_SWISO15765";
    static constexpr UNUM32 ClassCode = 0x0B000000;
    static constexpr const char* RateIsBusy = "Error changing DataRate druing SpeedChange process.";
};

/// The location code of an operation byte and a step.
template <class Base>
constexpr UNUM32 At(UNUM32 operationAndStep)
{
    return Reports<Base>::ClassCode | operationAndStep;
}

/// "Class::Operation()", put together by the compiler.
template <class Base>
class CName
{
public:
    constexpr explicit CName(const char* operation)
    {
        std::size_t size = 0;
        for (const std::string_view part : {Reports<Base>::ClassName, "::", operation, "()"})
        {
            for (const char character : part)
                m_szText[size++] = character;
        }
    }

    constexpr operator const char*() const { return m_szText; }

private:
    char m_szText[64] = {};
};

constexpr const char* RateUnreadable = "Error getting SW_CAN_HS_DATA_RATE value.";
constexpr const char* RateFailed = "Error setting CP_CHANGE_SPEED_RATE.";
constexpr const char* MessageFailed = "Error setting CP_CHANGE_SPEED_MESSAGE.";
constexpr const char* ControlFailed = "Error setting CP_CHANGE_SPEED_CTRL.";
constexpr const char* TerminationFailed = "Error setting CP_TERMINATION_TYPE.";
constexpr const char* BaudRateFailed = "Error setting CP_BAUD_RATE.";
constexpr const char* DataRateFailed = "Error setting DATA_RATE Parameter value.";
constexpr const char* CommitFailed = "Error committing Parameter Values.";
constexpr const char* UpdateFailed = "Error updating ComParameters.";
constexpr const char* NullMessage = "NULL CJ2534PassThruMsg pointer.";
constexpr const char* CompanionRateFailed = "Error setting data rate.";

constexpr UNUM32 WakeUpRepeatCount = 60;
constexpr std::chrono::milliseconds PeriodicStartPause{20};

// Values of CP_ChangeSpeedTxDelay.
constexpr UNUM32 DelayAtHighSpeed = 1000;
constexpr UNUM32 DelayAtNormalSpeed = 50;

/// CP_ChangeSpeedResCtrl and CP_TerminationType.
struct ResistorSetting
{
    UNUM32 control;
    UNUM32 termination;
};

/// By SW_CAN_RES_SWITCH, then at normal and at high speed.
constexpr ResistorSetting ResistorSettings[][2] = {
    {{0, 0}, {0, 0}}, // disconnected
    {{0, 4}, {0, 4}}, // connected
    {{2, 0}, {1, 4}}, // connected at high speed only
};

} // namespace

// The link.

template <class Base>
J2534_LONG CSingleWireChannel<Base>::GetPduResourceBusTypeId(PDU_RSC_DATA* pResource)
{
    static constexpr CName<Base> Name("GetPduResourceBusTypeId");
    return Base::LookUpBusType(Name, At<Base>(0x020000), "SAE_J2411_SWCAN", pResource);
}

template <class Base>
J2534_LONG CSingleWireChannel<Base>::GetPduPinData(PDU_RSC_DATA* pResource)
{
    static constexpr CName<Base> Name("GetPduPinData");
    const UNUM32 first = this->GetFirstPin();
    const UNUM32 second = this->GetSecondPin();

    // Unlike every other channel, these list the second pin first.
    if (second != 0)
        return Base::GivePins(Name, At<Base>(0x030001), pResource, {second, first});
    return Base::GivePins(Name, At<Base>(0x030001), pResource, {first});
}

template <class Base>
J2534_LONG CSingleWireChannel<Base>::SetBusComParams(CJ2534Operation& op, UNUM32 location)
{
    const CRecursiveLock lock(m_mutexSpeedChange);
    m_ulNormalSpeedRate = m_ulBaudRate;

    const UNUM32 format = CanFuncReqFormatOf(this->m_ulConnectFlags);
    if (const J2534_LONG status = SetComParams(
            op, {{ComParam::CP_CanFillerByteHandling, 0, location, "Error setting CP_CAN_FILLER_BYTE_HANDLING."},
                 {ComParam::CP_CanFillerByte, 0, location + 1, "Error setting CP_CAN_FILLER_BYTE."},
                 {ComParam::CP_CanFuncReqFormat, format, location + 2, "Error setting CP_CAN_FUNC_REQ_FORMAT."}}))
        return status;

    UNUM32 rate = 0;
    if (const J2534_LONG status = ReadHighSpeedRate(op, rate))
        return status;
    if (const J2534_LONG status = SetComParam(ComParam::CP_ChangeSpeedRate, rate))
        return op.Pass(status, location + 3, RateFailed);
    if (const J2534_LONG status = SetSpeedChangeMsg())
        return op.Pass(status, location + 3, MessageFailed);
    return SetComParams(op, {{ComParam::CP_TerminationType, 0, location + 4, TerminationFailed}});
}

template <class Base>
J2534_LONG CSingleWireChannel<Base>::AdjustCop(PASSTHRU_MSG* pMsg, UNUM32*, UNUM8*, PDU_COP_CTRL_DATA* pControl)
{
    static constexpr CName<Base> Name("AdjustCop");
    CJ2534Operation op(Name, At<Base>(0x090003));

    // On this bus the raw class sets the first flag too.
    TxFlag::Iso15765Link.SetIn(pControl->TxFlag);
    SetCanTxFlags(pMsg->TxFlags, pControl->TxFlag);
    if ((pMsg->TxFlags & SW_CAN_HV_TX) == 0)
        return STATUS_NOERROR;

    // Forced, because the link forgets a temporary value after one ComPrimitive while the cache keeps it.
    pControl->TempParamUpdate = 1;
    if (const J2534_LONG status = SetComParam(ComParam::CP_SwCan_HighVoltage, 1, true))
        return op.Pass(status, At<Base>(0x090001), "Error setting CP_SW_CAN_HIGH_VOLTAGE.");
    if (const J2534_LONG status = SetComParam(ComParam::CP_RepeatReqCountApp, WakeUpRepeatCount, true))
        return op.Pass(status, 0x020C0003, "Error setting CP_REPEAT_REQ_COUNT_APP.");
    return STATUS_NOERROR;
}

// Configuration.

/// Waits for an indication that is being processed, so that DATA_RATE never lags behind one that was read.
template <class Base>
J2534_LONG CSingleWireChannel<Base>::PassThruIoctl_GET_CONFIG(void* pInput)
{
    const CRecursiveLock lock(m_mutexSpeedChange);
    return Base::PassThruIoctl_GET_CONFIG(pInput);
}

template <class Base>
J2534_LONG CSingleWireChannel<Base>::PassThruIoctl_SET_CONFIG(void* pInput)
{
    static constexpr CName<Base> Name("PassThruIoctl_SET_CONFIG");
    CJ2534Operation op(Name, At<Base>(0x05000C));
    return this->SetConfig(op, static_cast<const SCONFIG_LIST*>(pInput), {At<Base>(0x050001), At<Base>(0x050007)},
                           [&](bool newLink) { return CommitConfig(op, newLink); });
}

template <class Base>
J2534_LONG CSingleWireChannel<Base>::TakeConfig(CJ2534Operation& op, const SCONFIG& config)
{
    const CRecursiveLock lock(m_mutexSpeedChange);
    if (config.Parameter == SW_CAN_SPEEDCHANGE_ENABLE)
    {
        // The parameter list never gets this value, so GET_CONFIG always answers 0. A new link starts disarmed.
        m_ulSpeedChangeEnable = config.Value;
        if (config.Value != 0 || !this->m_bConnected)
            return STATUS_NOERROR;
        return SetComParams(op, {{ComParam::CP_ChangeSpeedCtrl, 0, At<Base>(0x050003), ControlFailed}});
    }

    if (config.Parameter == DATA_RATE && m_usSpeedChangeState != SpeedChange::None)
        return op.Fail(ERR_FAILED, At<Base>(0x050004), Reports<Base>::RateIsBusy);
    if (const J2534_LONG status = m_pParameterList->SetJ2534ParameterValue(config.Parameter, config.Value))
        return op.Pass(status, At<Base>(0x050005), "Error setting parameter value.");

    if (config.Parameter == DATA_RATE)
        m_ulBaudRate = config.Value;
    else if (config.Parameter == SW_CAN_HS_DATA_RATE || config.Parameter == SW_CAN_RES_SWITCH)
        m_bSpeedConfigured = m_bSpeedConfigChanged = true;
    return STATUS_NOERROR;
}

template <class Base>
J2534_LONG CSingleWireChannel<Base>::CommitConfig(CJ2534Operation& op, bool newLink)
{
    CRecursiveLock lock(m_mutexSpeedChange);
    if (newLink ? m_bSpeedConfigured : m_bSpeedConfigChanged)
    {
        if (const J2534_LONG status = UpdateSpeedChangeComParams())
            return op.Pass(status, At<Base>(0x050006), "Failed processing speed change com params.");
        m_bSpeedConfigChanged = false;
    }
    lock.unlock();
    return this->CommitParameters(op, At<Base>(0x050009), true);
}

// The speed change on request.

template <class Base>
J2534_LONG CSingleWireChannel<Base>::PassThruIoctl_SW_CAN_HS()
{
    static constexpr CName<Base> Name("PassThruIoctl_SW_CAN_HS");
    CJ2534Operation op(Name, At<Base>(0x060008));
    if (m_ulJ1962Pins == 0)
        return op.Fail(ERR_PIN_INVALID, At<Base>(0x060001), Base::NoPinsToUse);

    CRecursiveLock lock(m_mutexSpeedChange);
    if (m_bHighSpeedMode || m_usSpeedChangeState == SpeedChange::ToHighSpeed)
        return STATUS_NOERROR;
    UNUM32 rate = 0;
    if (const J2534_LONG status = ReadHighSpeedRate(op, rate))
        return status;
    if (const J2534_LONG status = SetComParam(ComParam::CP_Baudrate, rate))
        return op.Pass(status, At<Base>(0x060004), BaudRateFailed);
    if (const J2534_LONG status = m_pParameterList->SetJ2534ParameterValue(DATA_RATE, rate))
        return op.Pass(status, At<Base>(0x060005), DataRateFailed);
    m_usSpeedChangeState = SpeedChange::ToHighSpeed;
    lock.unlock();

    if (const J2534_LONG status = SendUpdateComPrimitive(true))
        return op.Pass(status, At<Base>(0x060006), CommitFailed);
    return STATUS_NOERROR;
}

template <class Base>
J2534_LONG CSingleWireChannel<Base>::PassThruIoctl_SW_CAN_NS()
{
    static constexpr CName<Base> Name("PassThruIoctl_SW_CAN_NS");
    CJ2534Operation op(Name, At<Base>(0x070007));
    if (m_ulJ1962Pins == 0)
        return op.Fail(ERR_PIN_INVALID, At<Base>(0x070001), Base::NoPinsToUse);

    CRecursiveLock lock(m_mutexSpeedChange);
    if (!m_bHighSpeedMode || m_usSpeedChangeState == SpeedChange::ToNormalSpeed)
        return STATUS_NOERROR;
    if (const J2534_LONG status = SetComParam(ComParam::CP_Baudrate, m_ulNormalSpeedRate))
        return op.Pass(status, At<Base>(0x070003), BaudRateFailed);
    if (const J2534_LONG status = m_pParameterList->SetJ2534ParameterValue(DATA_RATE, m_ulNormalSpeedRate))
        return op.Pass(status, At<Base>(0x060004), DataRateFailed);
    m_usSpeedChangeState = SpeedChange::ToNormalSpeed;
    lock.unlock();

    if (const J2534_LONG status = SendUpdateComPrimitive(true))
        return op.Pass(status, At<Base>(0x070005), CommitFailed);
    return STATUS_NOERROR;
}

// The automatic speed change.

template <class Base>
J2534_LONG CSingleWireChannel<Base>::PerformProtocolAdjustments(PASSTHRU_MSG* pMsg)
{
    using Kind = CSpeedRequest::Kind;
    static constexpr CName<Base> Name("PerformProtocolAdjustments");
    CJ2534Operation op(Name, At<Base>(0x0B0009));
    if (m_ulSpeedChangeEnable != 1)
        return STATUS_NOERROR;
    if (pMsg == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, At<Base>(0x0B0002), "NULL PASSTHRU_MSG Pointer.");

    const CSpeedRequest request(pMsg->Data, pMsg->DataSize, pMsg->TxFlags, this->GetProtocolID() == SW_CAN_PS);
    const Kind kind = request.GetKind();
    CRecursiveLock lock(m_mutexSpeedChange);
    if (kind == Kind::RequestHighSpeed || kind == Kind::ReturnToNormal)
    {
        if (const J2534_LONG status = SetSpeedChangeTarget(op, request))
            return status;
        if (const J2534_LONG status = Arm(op))
            return status;
    }
    else if (kind == Kind::Other && m_usSpeedChangeState != SpeedChange::None)
    {
        m_usSpeedChangeState = SpeedChange::None;
        if (const J2534_LONG status = SetComParam(ComParam::CP_ChangeSpeedCtrl, 0))
            return op.Pass(status, At<Base>(0x0B000A), "Error disabling CP_CHANGE_SPEED_CTRL.");
    }
    else
    {
        return STATUS_NOERROR;
    }
    lock.unlock();

    if (const J2534_LONG status = SendUpdateComPrimitive(true))
        return op.Pass(status, At<Base>(0x0B0007), UpdateFailed);
    return STATUS_NOERROR;
}

/// The application can read an indication before its post-processing has run. With the lock held throughout, whatever
/// it calls next finds the speed change complete.
template <class Base>
J2534_LONG CSingleWireChannel<Base>::AddResultData(const CEventItemRef& item)
{
    CRecursiveLock lock(m_mutexSpeedChange, boost::defer_lock);
    if (item && item.GetResult() != nullptr && RxFlag::SpeedChange.IsSetIn(item.GetResult()->RxFlag))
        lock.lock();
    return Base::AddResultData(item);
}

template <class Base>
J2534_LONG CSingleWireChannel<Base>::PerformProtocolAdjustments(CJ2534PassThruMsg* pMsg)
{
    static constexpr CName<Base> Name("PerformProtocolAdjustments");
    CJ2534Operation op(Name, At<Base>(0x0F0007));
    if (pMsg == nullptr)
        return op.Pass(ERR_NULL_PARAMETER, At<Base>(0x0F0001), NullMessage);
    if (pMsg->IsSpdChgEvent())
        MarkIndication(*pMsg);
    if (m_ulSpeedChangeEnable != 1 || pMsg->IsLoopback())
        return STATUS_NOERROR;

    // Another tester may take the bus to high speed, and this one has to follow.
    const CSpeedRequest request(pMsg->GetData(), pMsg->GetDataSize(), pMsg->GetRxStatus(),
                                this->GetProtocolID() == SW_CAN_PS);
    if (request.GetKind() != CSpeedRequest::Kind::RequestHighSpeed)
        return STATUS_NOERROR;
    const CRecursiveLock lock(m_mutexSpeedChange);
    if (m_bHighSpeedMode)
        return STATUS_NOERROR;
    if (const J2534_LONG status = Arm(op))
        return status;
    if (const J2534_LONG status = SetSpeedChangeTarget(op, request))
        return status;
    if (const J2534_LONG status = SendUpdateComPrimitive(false))
        return op.Pass(status, At<Base>(0x0B0007), UpdateFailed);
    return STATUS_NOERROR;
}

/// The indication does not say which way the speed went. When no change was expected, it went to the other one.
template <class Base>
void CSingleWireChannel<Base>::MarkIndication(CJ2534PassThruMsg& msg)
{
    const CRecursiveLock lock(m_mutexSpeedChange);
    if (m_usSpeedChangeState == SpeedChange::None)
        m_usSpeedChangeState = m_bHighSpeedMode ? SpeedChange::ToNormalSpeed : SpeedChange::ToHighSpeed;
    m_bHighSpeedMode = m_usSpeedChangeState == SpeedChange::ToHighSpeed;

    const UNUM32 otherBits = msg.GetRxStatus() & ~(SW_CAN_HS_RX | SW_CAN_NS_RX);
    msg.SetRxStatus(otherBits | (m_bHighSpeedMode ? SW_CAN_HS_RX : SW_CAN_NS_RX));
}

template <class Base>
J2534_LONG CSingleWireChannel<Base>::PerformPostProcessing(CJ2534PassThruMsg* pMsg)
{
    static constexpr CName<Base> Name("PerformPostProcessing");
    CJ2534Operation op(Name, At<Base>(0x0A000B));
    if (pMsg == nullptr)
        return op.Pass(ERR_NULL_PARAMETER, At<Base>(0x0A0001), NullMessage);
    if (!pMsg->IsSpdChgEvent())
        return STATUS_NOERROR;
    UNUM32 highSpeedRate = 0;
    if (const J2534_LONG status = this->GetJ2534ParameterValue(SW_CAN_HS_DATA_RATE, &highSpeedRate))
        return op.Pass(status, At<Base>(0x0A0003), "Error finding J2534 SW_CAN_HS_DATA_RATE parameter.");

    // The device may have changed the rate by itself. A stale cache would swallow the request to change it back.
    const CRecursiveLock lock(m_mutexSpeedChange);
    this->GetPDUComParam(CJ2534Parameter::IdOf(ComParam::CP_Baudrate));

    if (m_usSpeedChangeState == SpeedChange::ToHighSpeed)
    {
        m_pParameterList->SetJ2534ParameterValue(DATA_RATE, highSpeedRate);
        if (m_ulSpeedChangeEnable == 1 && m_SpeedChangeMsg.ExpectReturnToNormal())
            SetSpeedChangeMsg();
    }
    else if (m_usSpeedChangeState == SpeedChange::ToNormalSpeed)
    {
        m_pParameterList->SetJ2534ParameterValue(DATA_RATE, m_ulNormalSpeedRate);
        if (const J2534_LONG status = SetComParam(ComParam::CP_ChangeSpeedCtrl, 0))
            return op.Pass(status, At<Base>(0x0A0005), ControlFailed);
    }

    if (const J2534_LONG status = UpdateSpeedChangeComParams())
        return op.Pass(status, At<Base>(0x0A0008), "Failed updating speed change com params.");
    m_usSpeedChangeState = SpeedChange::None;
    if (const J2534_LONG status = SendUpdateComPrimitive(false))
        return op.Pass(status, At<Base>(0x0B0007), UpdateFailed);
    return STATUS_NOERROR;
}

template <class Base>
J2534_LONG CSingleWireChannel<Base>::ReadHighSpeedRate(CJ2534Operation& op, UNUM32& rate)
{
    if (this->GetJ2534ParameterValue(SW_CAN_HS_DATA_RATE, &rate) != STATUS_NOERROR)
        return op.Pass(ERR_NOT_SUPPORTED, At<Base>(0x060003), RateUnreadable);
    return STATUS_NOERROR;
}

template <class Base>
J2534_LONG CSingleWireChannel<Base>::SetSpeedChangeMsg()
{
    return this->SetPduComParam(CJ2534Parameter::IdOf(ComParam::CP_ChangeSpeedMessage), m_SpeedChangeMsg.GetData(),
                                m_SpeedChangeMsg.GetSize(), false);
}

/// Tells the device behind which message to change, and to what rate.
template <class Base>
J2534_LONG CSingleWireChannel<Base>::SetSpeedChangeTarget(CJ2534Operation& op, const CSpeedRequest& request)
{
    const bool toHighSpeed = request.GetKind() == CSpeedRequest::Kind::RequestHighSpeed;
    m_SpeedChangeMsg.Expect(request);
    m_usSpeedChangeState = toHighSpeed ? SpeedChange::ToHighSpeed : SpeedChange::ToNormalSpeed;

    UNUM32 rate = m_ulNormalSpeedRate;
    if (toHighSpeed)
    {
        if (const J2534_LONG status = ReadHighSpeedRate(op, rate))
            return status;
    }
    if (const J2534_LONG status = SetComParam(ComParam::CP_ChangeSpeedRate, rate))
        return op.Pass(status, At<Base>(0x0B0003), RateFailed);
    if (const J2534_LONG status = SetSpeedChangeMsg())
        return op.Pass(status, At<Base>(0x0B0005), MessageFailed);
    return STATUS_NOERROR;
}

template <class Base>
J2534_LONG CSingleWireChannel<Base>::Arm(CJ2534Operation& op)
{
    return SetComParams(op, {{ComParam::CP_ChangeSpeedCtrl, 1, At<Base>(0x0B0006), ControlFailed}});
}

/// Prepares the change away from the present speed, and sets the load resistor for the present one.
template <class Base>
J2534_LONG CSingleWireChannel<Base>::UpdateSpeedChangeComParams()
{
    static constexpr CName<Base> Name("UpdateSpeedChangeComParams");
    CJ2534Operation op(Name, At<Base>(0x0C0009));
    UNUM32 rate = m_ulNormalSpeedRate;
    if (!m_bHighSpeedMode)
    {
        if (const J2534_LONG status = this->GetJ2534ParameterValue(SW_CAN_HS_DATA_RATE, &rate))
            return op.Pass(status, At<Base>(0x0C0002), RateUnreadable);
    }
    const UNUM32 delay = m_bHighSpeedMode ? DelayAtHighSpeed : DelayAtNormalSpeed;
    if (const J2534_LONG status = SetComParams(
            op,
            {{ComParam::CP_ChangeSpeedTxDelay, delay, At<Base>(0x0C0003), "Error setting CP_CHANGE_SPEED_TX_DELAY."},
             {ComParam::CP_ChangeSpeedRate, rate, At<Base>(0x0C0004), RateFailed}}))
        return status;

    UNUM32 mode = 0;
    if (const J2534_LONG status = this->GetJ2534ParameterValue(SW_CAN_RES_SWITCH, &mode))
        return op.Pass(status, At<Base>(0x0C0005), "Error getting SW_CAN_RES_SWITCH value.");
    const auto [control, termination] =
        ResistorSettings[mode < std::size(ResistorSettings) ? mode : 0][m_bHighSpeedMode];
    return SetComParams(
        op, {{ComParam::CP_ChangeSpeedResCtrl, control, At<Base>(0x0C0006), "Error setting CP_CHANGE_SPEED_RES_CTRL."},
             {ComParam::CP_TerminationType, termination, At<Base>(0x0C0007), TerminationFailed}});
}

template class CSingleWireChannel<CJ2534Channel_CAN>;
template class CSingleWireChannel<CJ2534Channel_ISO15765>;

J2534_LONG CJ2534Channel_SWCAN::GetPduResourceProtocolId(PDU_RSC_DATA* pResource)
{
    return LookUpProtocol("CJ2534Channel_SWCAN::GetPduResourceProtocolId()", 0x0A010000, "ISO_11898_RAW", pResource);
}

J2534_LONG CJ2534Channel_SWCAN::SetProtocolConnectionComParameters()
{
    CJ2534Operation op("CJ2534Channel_SWCAN::SetProtocolConnectionComParameters()", 0x0A040007);
    if (const J2534_LONG status = SetBusComParams(op, 0x0A040001))
        return status;
    return SetComParams(op, {{ComParam::CP_P3Func, 0, 0x020C0003, "Error setting CP_P3_FUNC."},
                             {ComParam::CP_P3Phys, 0, 0x020C0003, "Error setting CP_P3_PHYS."}});
}

J2534_LONG CJ2534Channel_SWCAN::ValidateMessage(UNUM32 dataSize, const UNUM8*, UNUM32 rxStatus)
{
    return CheckSize("CJ2534Channel_SWCAN::ValidateMessage()", 0x0A0D0001, dataSize, 4, 12,
                     (rxStatus & TX_INDICATION) != 0);
}

J2534_LONG CJ2534Channel_SWCAN::PassThruStartPeriodicMsg(PASSTHRU_MSG* pMsg, J2534_ULONG* pMsgId, UNUM32 interval)
{
    return StartPeriodicMsgOnCompanion(MakeChannel<CJ2534Channel_SWCAN>,
                                       {{{J1962_PINS}}, {{LOOPBACK}}, {{DATA_RATE}, CompanionRateFailed}}, pMsg, pMsgId,
                                       interval);
}

J2534_LONG CJ2534Channel_SWISO15765::GetPduResourceProtocolId(PDU_RSC_DATA* pResource)
{
    return LookUpProtocol("CJ2534Channel_SWISO15765::GetPduResourceProtocolId()", 0x0B010000,
                          "SAE_J2190_on_ISO_15765_2", pResource);
}

J2534_LONG CJ2534Channel_SWISO15765::SetProtocolConnectionComParameters()
{
    CJ2534Operation op("CJ2534Channel_SWISO15765::SetProtocolConnectionComParameters()", 0x0B040009);
    if (const J2534_LONG status = SetComParam(ComParam::CP_TransmitIndEnable, 1))
        return op.Pass(status, 0x0B040001, "Error setting CP_TransmitIndEnable.");
    if (const J2534_LONG status = SetBusComParams(op, 0x0B040002))
        return status;
    return SetComParams(op, {{ComParam::CP_StartMsgIndEnable, 1, 0x0B040007, "Error setting CP_START_MSG_IND_ENABLE."},
                             {ComParam::CP_P3Func, 0, 0x020C0003, "Error setting CP_P3_FUNC."},
                             {ComParam::CP_P3Phys, 0, 0x020C0003, "Error setting CP_P3_PHYS."},
                             {ComParam::CP_Br, 1, 0x020C0003, "Error setting CP_BR."},
                             {ComParam::CP_Cs, 0, 0x020C0003, "Error setting CP_CS."}});
}

J2534_LONG CJ2534Channel_SWISO15765::ValidateMessage(UNUM32 dataSize, const UNUM8*, UNUM32 rxStatus)
{
    CJ2534Operation op("CJ2534Channel_SWISO15765::ValidateMessage()");
    if (const J2534_LONG status = ValidateTransportSize(dataSize, rxStatus))
        return op.Pass(status, 0x0B0D0001, "Invalid DataSize.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel_SWISO15765::PassThruStartPeriodicMsg(PASSTHRU_MSG* pMsg, J2534_ULONG* pMsgId, UNUM32 interval)
{
    const J2534_LONG status = StartPeriodicMsgOnCompanion(
        MakeChannel<CJ2534Channel_SWISO15765>,
        {{{J1962_PINS}}, {{LOOPBACK, CAN_MIXED_FORMAT}}, {{DATA_RATE}, CompanionRateFailed}}, pMsg, pMsgId, interval);
    std::this_thread::sleep_for(PeriodicStartPause);
    return status;
}
