#pragma once

#include "j2534/protocols/CanChannel.h"
#include "j2534/protocols/Iso15765Channel.h"
#include "j2534/protocols/SpeedChangeMsg.h"

/// What SAE J2411 single-wire CAN adds to a CAN or ISO 15765 channel: the high-voltage wake-up and a second bus speed.
///
/// The speed changes on an ioctl or, with SW_CAN_SPEEDCHANGE_ENABLE, by itself: a request seen on the bus arms the
/// device with the message behind which it is to change. Either way the device then sends one speed-change
/// indication, and only that makes the new speed count here.
template <class Base>
class CSingleWireChannel : public Base
{
public:
    J2534_LONG AddResultData(const CEventItemRef& item) override;

protected:
    using Base::m_pParameterList;
    using Base::m_ulBaudRate;
    using Base::m_ulJ1962Pins;
    using Base::SendUpdateComPrimitive;
    using Base::SetComParam;
    using Base::SetComParams;

    J2534_LONG GetPduResourceBusTypeId(PDU_RSC_DATA* pResource) override;
    J2534_LONG GetPduPinData(PDU_RSC_DATA* pResource) override;
    J2534_LONG AdjustCop(PASSTHRU_MSG* pMsg, UNUM32* pSize, UNUM8* pData, PDU_COP_CTRL_DATA* pControl) override;
    J2534_LONG PerformProtocolAdjustments(PASSTHRU_MSG* pMsg) override;
    J2534_LONG PerformProtocolAdjustments(CJ2534PassThruMsg* pMsg) override;
    J2534_LONG PerformPostProcessing(CJ2534PassThruMsg* pMsg) override;
    J2534_LONG PassThruIoctl_GET_CONFIG(void* pInput) override;
    J2534_LONG PassThruIoctl_SET_CONFIG(void* pInput) override;
    /// DATA_RATE, refused while the speed changes, and the three parameters of the speed change.
    J2534_LONG TakeConfig(CJ2534Operation& op, const SCONFIG& config) override;
    J2534_LONG PassThruIoctl_SW_CAN_HS() override;
    J2534_LONG PassThruIoctl_SW_CAN_NS() override;

    /// The part of SetProtocolConnectionComParameters that the two classes share. Reports at `location` and the four
    /// steps after it.
    J2534_LONG SetBusComParams(CJ2534Operation& op, UNUM32 location);

private:
    enum class SpeedChange
    {
        None,
        ToHighSpeed, ///< armed or under way
        ToNormalSpeed
    };

    J2534_LONG CommitConfig(CJ2534Operation& op, bool newLink);

    // m_mutexSpeedChange must be held for these. None of them commits.

    J2534_LONG ReadHighSpeedRate(CJ2534Operation& op, UNUM32& rate);
    J2534_LONG SetSpeedChangeMsg();
    J2534_LONG SetSpeedChangeTarget(CJ2534Operation& op, const CSpeedRequest& request);
    J2534_LONG Arm(CJ2534Operation& op);
    J2534_LONG UpdateSpeedChangeComParams();
    void MarkIndication(CJ2534PassThruMsg& msg);

    /// Guards the members below and keeps their ComParams in step with them. The event thread takes it, so it must
    /// never be held while waiting for a commit or for that thread's end.
    boost::recursive_mutex m_mutexSpeedChange;
    SpeedChange m_usSpeedChangeState = SpeedChange::None;
    bool m_bHighSpeedMode = false;
    UNUM32 m_ulNormalSpeedRate = 33333;
    CSpeedChangeMsg m_SpeedChangeMsg;

    /// The automatic change is active while this is exactly 1.
    std::atomic<UNUM32> m_ulSpeedChangeEnable{0};

    // The application has set SW_CAN_HS_DATA_RATE or SW_CAN_RES_SWITCH: at any time, and since the last commit.
    bool m_bSpeedConfigured = false;
    bool m_bSpeedConfigChanged = false;
};

extern template class CSingleWireChannel<CJ2534Channel_CAN>;
extern template class CSingleWireChannel<CJ2534Channel_ISO15765>;

/// SW_CAN_PS.
class CJ2534Channel_SWCAN : public CSingleWireChannel<CJ2534Channel_CAN>
{
public:
    J2534_LONG PassThruStartPeriodicMsg(PASSTHRU_MSG* pMsg, J2534_ULONG* pMsgId, UNUM32 interval) override;

protected:
    J2534_LONG GetPduResourceProtocolId(PDU_RSC_DATA* pResource) override;
    J2534_LONG SetProtocolConnectionComParameters() override;
    J2534_LONG ValidateMessage(UNUM32 dataSize, const UNUM8* pData, UNUM32 rxStatus) override;
};

/// SW_ISO15765_PS.
class CJ2534Channel_SWISO15765 : public CSingleWireChannel<CJ2534Channel_ISO15765>
{
public:
    /// Returns 20 ms after the message was started.
    J2534_LONG PassThruStartPeriodicMsg(PASSTHRU_MSG* pMsg, J2534_ULONG* pMsgId, UNUM32 interval) override;

protected:
    J2534_LONG GetPduResourceProtocolId(PDU_RSC_DATA* pResource) override;
    J2534_LONG SetProtocolConnectionComParameters() override;
    J2534_LONG ValidateMessage(UNUM32 dataSize, const UNUM8* pData, UNUM32 rxStatus) override;
};
