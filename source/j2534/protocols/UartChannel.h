#pragma once

#include "j2534/Channel.h"

/// JX_UART_PS: the SAE J2740 bus, on which one master polls the other nodes. A message is an identifier, a length
/// byte, the payload and a checksum.
class CJ2534Channel_JXUART : public CJ2534Channel
{
protected:
    J2534_LONG GetPduResourceBusTypeId(PDU_RSC_DATA* pResource) override;
    J2534_LONG GetPduResourceProtocolId(PDU_RSC_DATA* pResource) override;
    J2534_LONG GetPduPinData(PDU_RSC_DATA* pResource) override;
    J2534_LONG GetPduCllCreateFlags(PDU_FLAG_DATA* pFlags) override;
    J2534_LONG SetProtocolConnectionComParameters() override;
    J2534_LONG ValidateMessage(UNUM32 dataSize, const UNUM8* pData, UNUM32 rxStatus) override;
    /// Appends the checksum if the length byte says that it is missing.
    J2534_LONG PerformProtocolAdjustments(PASSTHRU_MSG* pMsg) override;
    /// Removes the checksum without verifying it.
    J2534_LONG PerformProtocolAdjustments(CJ2534PassThruMsg* pMsg) override;
    /// The response takes effect with the next commit.
    J2534_LONG PassThruIoctl_SET_POLL_RESPONSE(void* pInput) override;
    J2534_LONG PassThruIoctl_BECOME_MASTER(void* pInput) override;

private:
    J2534_LONG SetPollResponse(CJ2534Operation& op, UNUM32 location, const UNUM8* pBytes, UNUM32 size);
};
