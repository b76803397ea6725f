#include "j2534/protocols/SciChannel.h"

#include "j2534/CopFlags.h"

J2534_LONG CJ2534Channel_J2610SCI::GetPduResourceProtocolId(PDU_RSC_DATA* pResource)
{
    return LookUpProtocol("CJ2534Channel_J2610SCI::GetPduResourceProtocolId()", 0x01110000,
                          "SAE_J2610_on_SAE_J2610_SCI", pResource);
}

J2534_LONG CJ2534Channel_J2610SCI::GetPduResourceBusTypeId(PDU_RSC_DATA* pResource)
{
    return LookUpBusType("CJ2534Channel_J2610SCI::GetPduResourceBusTypeId()", 0x01120000, "SAE_J2610_UART", pResource);
}

J2534_LONG CJ2534Channel_J2610SCI::GetPduPinData(PDU_RSC_DATA* pResource)
{
    CJ2534Operation op("CJ2534Channel_J2610SCI::GetPduPinData()");
    if (pResource == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x01130001, "NULL Resource Data Pointer.");
    return CJ2534Channel::GetPduPinData(pResource);
}

J2534_LONG CJ2534Channel_J2610SCI::SetProtocolConnectionComParameters()
{
    const CJ2534Operation op("CJ2534Channel_J2610SCI::SetProtocolConnectionComParameters()");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel_J2610SCI::ValidateMessage(UNUM32 dataSize, const UNUM8*, UNUM32 rxStatus)
{
    return CheckSize("CJ2534Channel_J2610SCI::ValidateMessage()", 0x040A0001, dataSize, 1, PASSTHRU_MSG_DATA_SIZE,
                     (rxStatus & RX_BREAK) != 0);
}

J2534_LONG CJ2534Channel_J2610SCI::AdjustCop(PASSTHRU_MSG* pMsg, UNUM32*, UNUM8*, PDU_COP_CTRL_DATA* pControl)
{
    const CJ2534Operation op("CJ2534Channel_J2610SCI::AdjustCop()", 0x07030008);
    TxFlag::SciTxVoltage.SetIn(pControl->TxFlag, (pMsg->TxFlags & SCI_TX_VOLTAGE) != 0);
    TxFlag::SciMode.SetIn(pControl->TxFlag, (pMsg->TxFlags & SCI_MODE) != 0);
    return STATUS_NOERROR;
}
