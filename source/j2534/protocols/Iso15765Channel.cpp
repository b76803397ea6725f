/*
 * Adapts a J2534 channel to ISO 15765-2, where the link splits and joins long messages. At
 * connection the transport ComParams are set first and a configured override list is applied on
 * top. A write passes through ValidateMessageWrite, which asks for a flow control filter for long
 * messages and then falls through to the size check of ValidateMessage. The 07274 variant adds its
 * own ComParams and joins the shared path at SetTransportComParams.
 */
#include "j2534/protocols/Iso15765Channel.h"

#include "j2534/CopFlags.h"
#include "j2534/Override.h"
#include "j2534/protocols/CanChannel.h"

namespace
{

// ComParams with this name are reported as failures of the base class's function, with one common
// location.
constexpr const char* Base = "CJ2534Channel::SetConnectionComParameters()";

/// Up to this size a message counts as a single frame, which needs no flow control.
constexpr UNUM32 MaxSingleFrameSize = 12;

// The first frame of ISO 15765-2 holds the length in 12 bits, hence 4095. Address bytes are not
// part of it and are added in ValidateTransportSize.
constexpr UNUM32 MaxPayloadSize = 4095;

} // namespace

J2534_LONG CJ2534Channel_ISO15765::GetPduResourceProtocolId(PDU_RSC_DATA* pResource)
{
    return LookUpProtocol("CJ2534Channel_ISO15765::GetPduResourceProtocolId()", 0x07010000, "SAE_J2190_on_ISO_15765_2",
                          pResource);
}

J2534_LONG CJ2534Channel_ISO15765::GetPduResourceBusTypeId(PDU_RSC_DATA* pResource)
{
    return LookUpBusType("CJ2534Channel_ISO15765::GetPduResourceBusTypeId()", 0x07020000,
                         CanBusTypeOf(m_ulChannelProtocolID), pResource);
}

J2534_LONG CJ2534Channel_ISO15765::SetProtocolConnectionComParameters()
{
    CJ2534Operation op("CJ2534Channel_ISO15765::SetProtocolConnectionComParameters()", 0x07030007);
    if (const J2534_LONG status = SetTransportComParams(op))
        return status;

    // This has to come after SetTransportComParams: the list goes through the ordinary SET_CONFIG,
    // so its values replace the defaults just set. A null pointer means there is nothing to
    // override.
    if (const SCONFIG_LIST* pOverride = Override::GetConnectConfig())
    {
        // SET_CONFIG takes a non-const pointer while the override list is const, so it gets a copy
        // of the list header. The entries behind it are still the shared ones.
        SCONFIG_LIST list = *pOverride;
        if (const J2534_LONG status = PassThruIoctl_SET_CONFIG(&list))
            return op.As(Base).Pass(status, 0x020C0003, "Error setting override parameters.");
    }
    return STATUS_NOERROR;
}

// Kept apart from SetProtocolConnectionComParameters so that the 07274 variant can use the same
// set after its own values. The caller supplies op, so failures appear under the caller's name.
J2534_LONG CJ2534Channel_ISO15765::SetTransportComParams(CJ2534Operation& op)
{
    const UNUM32 format = CanFuncReqFormatOf(m_ulConnectFlags);
    return SetComParams(
        op, {{ComParam::CP_TransmitIndEnable, 1, 0x07030001, "Error setting CP_TRANSMIT_IND_ENABLE."},
             {ComParam::CP_CanFillerByteHandling, 0, 0x07030002, "Error setting CP_CAN_FILLER_BYTE_HANDLING."},
             {ComParam::CP_CanFillerByte, 0, 0x07030003, "Error setting CP_CAN_FILLER_BYTE."},
             {ComParam::CP_CanFuncReqFormat, format, 0x07030004, "Error setting CP_CAN_FUNC_REQ_FORMAT."},
             {ComParam::CP_StartMsgIndEnable, 1, 0x07030005, "Error setting CP_START_MSG_IND_ENABLE."},
             {ComParam::CP_P3Func, 0, 0x020C0003, "Error setting CP_P3_FUNC.", Base},
             {ComParam::CP_P3Phys, 0, 0x020C0003, "Error setting CP_P3_PHYS.", Base},
             {ComParam::CP_Br, 1, 0x020C0003, "Error setting CP_BR.", Base},
             {ComParam::CP_Cs, 0, 0x020C0003, "Error setting CP_CS.", Base}});
}

J2534_LONG CJ2534Channel_ISO15765::ValidateTransportSize(UNUM32 dataSize, UNUM32 rxStatus)
{
    // Indications are passed without a size check, since they report an event and not a complete
    // message.
    if ((rxStatus & (START_OF_MESSAGE | TX_DONE)) != 0)
        return STATUS_NOERROR;

    // It is this connect flag, not extended addressing, that makes room for a fifth address byte.
    const UNUM32 addressSize = (m_ulConnectFlags & CAN_ID_BOTH) != 0 ? 5 : 4;
    // The limits are 4 and 4099 with a four-byte address, or 5 and 4100 with CAN_ID_BOTH. The
    // lower limit admits a message with an address and no payload.
    return ValidateDataSize(dataSize, addressSize, addressSize + MaxPayloadSize);
}

J2534_LONG CJ2534Channel_ISO15765::ValidateMessage(UNUM32 dataSize, const UNUM8*, UNUM32 rxStatus)
{
    CJ2534Operation op("CJ2534Channel_ISO15765::ValidateMessage()");
    if (const J2534_LONG status = ValidateTransportSize(dataSize, rxStatus))
        return op.Pass(status, 0x07040001, "Invalid DataSize.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel_ISO15765::ValidateMessageWrite(UNUM32 dataSize, const UNUM8* pData, UNUM32 rxStatus)
{
    CJ2534Operation op("CJ2534Channel_ISO15765::ValidateMessageWrite()");
    // A DataSize of 12 goes straight to the size check; from 13 on, a flow control filter must
    // match the address at the start of pData. The missing filter is therefore reported before a
    // wrong size.
    if (dataSize > MaxSingleFrameSize && !m_pFilterList->FindJ2534FlowControlFilters(pData))
        return op.Pass(ERR_NO_FLOW_CONTROL, 0x02260009, "No FlowControl Filter.");
    return ValidateMessage(dataSize, pData, rxStatus);
}

J2534_LONG CJ2534Channel_ISO15765::AdjustCop(PASSTHRU_MSG* pMsg, UNUM32*, UNUM8*, PDU_COP_CTRL_DATA* pControl)
{
    const CJ2534Operation op("CJ2534Channel_ISO15765::AdjustCop()");
    // Set whatever the message's own TxFlags say; those are translated separately below.
    TxFlag::Iso15765Link.SetIn(pControl->TxFlag);
    SetCanTxFlags(pMsg->TxFlags, pControl->TxFlag);
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel_ISO15765::PassThruStartPeriodicMsg(PASSTHRU_MSG* pMsg, J2534_ULONG* pMsgId, UNUM32 interval)
{
    return StartPeriodicMsgOnCompanion(MakeChannel<CJ2534Channel_ISO15765>,
                                       {{{LOOPBACK, CAN_MIXED_FORMAT}}, {{J1962_PINS}}}, pMsg, pMsgId, interval);
}

J2534_LONG CJ2534Channel_07274::SetProtocolConnectionComParameters()
{
    CJ2534Operation op("CJ2534Channel_07274::SetProtocolConnectionComParameters()", 0x07030007);
    // All three share one location, so the message text tells which one failed.
    // Override::GetConnectConfig is not consulted on this path, because the base version of this
    // method is not called.
    if (const J2534_LONG status = SetComParams(op, {{ComParam::CP_Bs, 250000, 0x07030001, "Error setting CP_BS."},
                                                    {ComParam::CP_Cr, 30000, 0x07030001, "Error setting CP_CR."},
                                                    {ComParam::CP_CanFirstConsecutiveFrameValue, 0, 0x07030001,
                                                     "Error setting CP_CAN_FIRST_FRAME_VALUE."}}))
        return status;
    return SetTransportComParams(op);
}
