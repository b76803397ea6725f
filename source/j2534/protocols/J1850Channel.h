#pragma once

#include "j2534/Channel.h"

/// SAE J1850 with pulse-width modulation. The tester is a node with an address of its own: it sends only from that
/// address, and receives only for it and for the functional addresses of its look-up table.
class CJ2534Channel_J1850PWM : public CJ2534Channel
{
public:
    J2534_LONG Initialize(UNUM32 hModule, UNUM32 protocolId, UNUM32 flags, UNUM32 baudRate) override;
    J2534_LONG PassThruStartPeriodicMsg(PASSTHRU_MSG* pMsg, J2534_ULONG* pMsgId, UNUM32 interval) override;

protected:
    J2534_LONG GetPduResourceBusTypeId(PDU_RSC_DATA* pResource) override;
    J2534_LONG GetPduResourceProtocolId(PDU_RSC_DATA* pResource) override;
    J2534_LONG SetProtocolConnectionComParameters() override;
    J2534_LONG ValidateMessage(UNUM32 dataSize, const UNUM8* pData, UNUM32 rxStatus) override;
    J2534_LONG ValidateMessageRead(UNUM32 dataSize, const UNUM8* pData, UNUM32 rxStatus) override;
    J2534_LONG ValidateMessageWrite(UNUM32 dataSize, const UNUM8* pData, UNUM32 rxStatus) override;
    J2534_LONG PassThruIoctl_SET_CONFIG(void* pInput) override;
    /// NODE_ADDRESS: the filters follow the new address with the commit.
    J2534_LONG TakeConfig(CJ2534Operation& op, const SCONFIG& config) override;
    J2534_LONG PassThruIoctl_CLEAR_FUNCT_MSG_LOOKUP_TABLE() override;
    J2534_LONG PassThruIoctl_ADD_TO_FUNCT_MSG_LOOKUP_TABLE(void* pInput) override;
    J2534_LONG PassThruIoctl_DELETE_FROM_FUNCT_MSG_LOOKUP_TABLE(void* pInput) override;
    J2534_LONG PassThruIoctl_J1850PWM_TERMINATION(void* pInput) override;

private:
    J2534_LONG BeginAddressCheck(CJ2534Operation& op, const UNUM8* pData, UNUM32& nodeAddress) const;
    J2534_LONG CommitConfig(CJ2534Operation& op);

    bool ReserveTable(std::size_t extraAddresses);
    J2534_LONG CheckTableIsDefined(CJ2534Operation& op, UNUM32 location);
    bool IsFunctionalAddress(UNUM8 address);
    J2534_LONG RestoreInFrameResponse(CJ2534Operation& op);
    J2534_LONG DownloadFilters(CJ2534Operation& op, UNUM32 location, const char* message);

    /// The link's filters were expanded for an earlier node address.
    bool m_bNodeAddressChanged = false;
};

/// SAE J1850 with variable pulse width: J1850VPW and J1850VPW_PS.
class CJ2534Channel_J1850VPW : public CJ2534Channel
{
protected:
    J2534_LONG GetPduResourceBusTypeId(PDU_RSC_DATA* pResource) override;
    J2534_LONG GetPduResourceProtocolId(PDU_RSC_DATA* pResource) override;
    J2534_LONG GetPduPinData(PDU_RSC_DATA* pResource) override;
    J2534_LONG SetProtocolConnectionComParameters() override;
    J2534_LONG ValidateMessage(UNUM32 dataSize, const UNUM8* pData, UNUM32 rxStatus) override;
};
