#pragma once

#include "j2534/Channel.h"

/// ISO 15765-2 transport: ISO15765, ISO15765_PS and FT_ISO15765_PS.
class CJ2534Channel_ISO15765 : public CJ2534Channel
{
public:
    J2534_LONG PassThruStartPeriodicMsg(PASSTHRU_MSG* pMsg, J2534_ULONG* pMsgId, UNUM32 interval) override;

protected:
    J2534_LONG GetPduResourceBusTypeId(PDU_RSC_DATA* pResource) override;
    J2534_LONG GetPduResourceProtocolId(PDU_RSC_DATA* pResource) override;
    J2534_LONG SetProtocolConnectionComParameters() override;
    J2534_LONG ValidateMessage(UNUM32 dataSize, const UNUM8* pData, UNUM32 rxStatus) override;
    J2534_LONG ValidateMessageWrite(UNUM32 dataSize, const UNUM8* pData, UNUM32 rxStatus) override;
    J2534_LONG AdjustCop(PASSTHRU_MSG* pMsg, UNUM32* pSize, UNUM8* pData, PDU_COP_CTRL_DATA* pControl) override;

    J2534_LONG SetTransportComParams(CJ2534Operation& op);
    /// The size check of ValidateMessage without its report.
    J2534_LONG ValidateTransportSize(UNUM32 dataSize, UNUM32 rxStatus);
};

/// The variant FGA7274_PS and FT_FGA7274_PS, which has other time-outs and numbers its consecutive frames from 0.
/// Neither matters to a periodic message, so its companion is a plain ISO 15765 channel.
class CJ2534Channel_07274 : public CJ2534Channel_ISO15765
{
protected:
    J2534_LONG SetProtocolConnectionComParameters() override;
};
