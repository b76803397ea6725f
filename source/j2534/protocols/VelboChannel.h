// Two vehicle-specific variants of ISO 9141. The factory knows them, but no ProtocolID folds to their types.
#pragma once

#include "j2534/protocols/KLineChannel.h"

class CJ2534Channel_VELBO_ABS : public CJ2534Channel_ISO9141
{
protected:
    J2534_LONG GetPduResourceBusTypeId(PDU_RSC_DATA* pResource) override;
    J2534_LONG GetPduResourceProtocolId(PDU_RSC_DATA* pResource) override;
    J2534_LONG SetProtocolConnectionComParameters() override;
    J2534_LONG PassThruIoctl_FIVE_BAUD_INIT(void* pInput, void* pOutput) override;

private:
    J2534_LONG PassAllMessages(CJ2534Operation& op);
};

class CJ2534Channel_VELBO_DIAG_H : public CJ2534Channel_ISO9141
{
protected:
    J2534_LONG GetPduResourceBusTypeId(PDU_RSC_DATA* pResource) override;
    J2534_LONG GetPduResourceProtocolId(PDU_RSC_DATA* pResource) override;
    J2534_LONG ValidateMessage(UNUM32 dataSize, const UNUM8* pData, UNUM32 rxStatus) override;
    J2534_LONG PassThruIoctl_SET_CONFIG(void* pInput) override;
    /// Takes LOOPBACK, P1_MAX, P3_MIN and P4_MIN, and refuses every other parameter.
    J2534_LONG TakeConfig(CJ2534Operation& op, const SCONFIG& config) override;
};
