#pragma once

#include "j2534/Channel.h"

/// Raw CAN frames: CAN, CAN_PS and FT_CAN_PS.
class CJ2534Channel_CAN : public CJ2534Channel
{
public:
    J2534_LONG PassThruStartPeriodicMsg(PASSTHRU_MSG* pMsg, J2534_ULONG* pMsgId, UNUM32 interval) override;

protected:
    J2534_LONG GetPduResourceBusTypeId(PDU_RSC_DATA* pResource) override;
    J2534_LONG GetPduResourceProtocolId(PDU_RSC_DATA* pResource) override;
    J2534_LONG SetProtocolConnectionComParameters() override;
    J2534_LONG ValidateMessage(UNUM32 dataSize, const UNUM8* pData, UNUM32 rxStatus) override;
    J2534_LONG AdjustCop(PASSTHRU_MSG* pMsg, UNUM32* pSize, UNUM8* pData, PDU_COP_CTRL_DATA* pControl) override;
};

/// The D-PDU bus type of a two-wire CAN channel.
const char* CanBusTypeOf(UNUM32 protocolId);

/// The value of CP_CanFuncReqFormat for a channel's connect flags.
UNUM32 CanFuncReqFormatOf(UNUM32 connectFlags);
