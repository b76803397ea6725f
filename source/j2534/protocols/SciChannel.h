#pragma once

#include "j2534/Channel.h"

/// The SAE J2610 serial communication interface: the four SCI_ ProtocolIDs and J2610_PS.
class CJ2534Channel_J2610SCI : public CJ2534Channel
{
protected:
    J2534_LONG GetPduResourceBusTypeId(PDU_RSC_DATA* pResource) override;
    J2534_LONG GetPduResourceProtocolId(PDU_RSC_DATA* pResource) override;
    J2534_LONG GetPduPinData(PDU_RSC_DATA* pResource) override;
    J2534_LONG SetProtocolConnectionComParameters() override;
    J2534_LONG ValidateMessage(UNUM32 dataSize, const UNUM8* pData, UNUM32 rxStatus) override;
    J2534_LONG AdjustCop(PASSTHRU_MSG* pMsg, UNUM32* pSize, UNUM8* pData, PDU_COP_CTRL_DATA* pControl) override;
};
