#pragma once

#include "j2534/Channel.h"

#include <array>

/// KWP2000 on the K and L lines: ISO14230 and ISO14230_PS. Its checksum and its two ways to wake an ECU serve every
/// K-line protocol.
class CJ2534Channel_ISO14230 : public CJ2534Channel
{
public:
    J2534_LONG AddResultData(const CEventItemRef& item) override;

protected:
    J2534_LONG GetPduResourceBusTypeId(PDU_RSC_DATA* pResource) override;
    J2534_LONG GetPduResourceProtocolId(PDU_RSC_DATA* pResource) override;
    J2534_LONG GetPduPinData(PDU_RSC_DATA* pResource) override;
    J2534_LONG GetPduCllCreateFlags(PDU_FLAG_DATA* pFlags) override;
    J2534_LONG SetProtocolConnectionComParameters() override;
    J2534_LONG ValidateMessage(UNUM32 dataSize, const UNUM8* pData, UNUM32 rxStatus) override;
    J2534_LONG AdjustCop(PASSTHRU_MSG* pMsg, UNUM32* pSize, UNUM8* pData, PDU_COP_CTRL_DATA* pControl) override;
    J2534_LONG PassThruIoctl_FIVE_BAUD_INIT(void* pInput, void* pOutput) override;
    J2534_LONG PassThruIoctl_FAST_INIT(void* pInput, void* pOutput) override;

    // The steps of SetProtocolConnectionComParameters. `base` is the caller's location code with step 0.

    J2534_LONG SetInitLines(CJ2534Operation& op, UNUM32 base);
    J2534_LONG SetSessionComParams(CJ2534Operation& op, UNUM32 base);
    /// Reports at `location` and the step after it.
    J2534_LONG CheckLinkHasP2Max(CJ2534Operation& op, UNUM32 location);

    /// FIVE_BAUD_INIT, which answers `wrongSizeStatus` to an address that is not one byte.
    J2534_LONG FiveBaudInit(CJ2534Operation& op, UNUM32 base, J2534_LONG wrongSizeStatus, const SBYTE_ARRAY* pAddress,
                            SBYTE_ARRAY* pKeyBytes);

    /// LookUpProtocol and LookUpBusType for ISO9141 and UBP, which report a missing resource with codes of their own.
    J2534_LONG LookUpUartProtocol(const char* function, const char* name, PDU_RSC_DATA* pResource);
    J2534_LONG LookUpUartBusType(const char* function, const char* name, PDU_RSC_DATA* pResource);

private:
    struct StartCommResponse
    {
        UNUM32 size = 0; ///< 0 while none has arrived
        std::array<UNUM8, 260> bytes{};
        UNUM32 timestamp = 0;
    };

    bool UsesChecksum() const { return (m_ulConnectFlags & ISO9141_NO_CHECKSUM) == 0; }
    bool IsKLineOnly() const { return (m_ulConnectFlags & ISO9141_K_LINE_ONLY) != 0; }

    bool KeepStartCommResponse(const CEventItemRef& item);
    J2534_LONG StartCommunication(CJ2534Operation& op, UNUM32 location, PASSTHRU_MSG* pRequest,
                                  StartCommResponse* pResponse);

    StartCommResponse m_StartCommResponse; ///< under m_mutexStartComm
};

/// ISO9141 and ISO9141_PS.
class CJ2534Channel_ISO9141 : public CJ2534Channel_ISO14230
{
protected:
    J2534_LONG GetPduResourceBusTypeId(PDU_RSC_DATA* pResource) override;
    J2534_LONG GetPduResourceProtocolId(PDU_RSC_DATA* pResource) override;
    J2534_LONG ValidateMessage(UNUM32 dataSize, const UNUM8* pData, UNUM32 rxStatus) override;
};

/// UBP_PS.
class CJ2534Channel_UBP : public CJ2534Channel_ISO14230
{
protected:
    J2534_LONG GetPduResourceBusTypeId(PDU_RSC_DATA* pResource) override;
    J2534_LONG GetPduResourceProtocolId(PDU_RSC_DATA* pResource) override;
    J2534_LONG SetProtocolConnectionComParameters() override;
    J2534_LONG ValidateMessage(UNUM32 dataSize, const UNUM8* pData, UNUM32 rxStatus) override;
};
