/*
 * Adapts a J2534 channel for raw CAN frames to a D-PDU link. The overrides name the protocol and
 * bus type for the resource look-up, set the link's ComParams at connection, then check the size
 * of each message and translate its transmit flags. The frame bytes themselves are not changed
 * here. The two free functions stand outside the class because the ISO 15765 channel calls them as
 * well.
 */
#include "j2534/protocols/CanChannel.h"

#include "j2534/CopFlags.h"
#include "j2534/Protocols.h"

// The id is first reduced to its raw CAN protocol, so an ISO 15765 channel can pass its own id.
// Whatever does not reduce to FT_CAN_PS gets the DWCAN type.
const char* CanBusTypeOf(UNUM32 protocolId)
{
    return RawCanProtocolOf(protocolId) == FT_CAN_PS ? "ISO_11898_3_DWFTCAN" : "ISO_11898_2_DWCAN";
}

UNUM32 CanFuncReqFormatOf(UNUM32 connectFlags)
{
    return (connectFlags & CAN_ID_BOTH) != 0 ? 0x80 : 0x20;
}

J2534_LONG CJ2534Channel_CAN::GetPduResourceProtocolId(PDU_RSC_DATA* pResource)
{
    return LookUpProtocol("CJ2534Channel_CAN::GetPduResourceProtocolId()", 0x03010000, "ISO_11898_RAW", pResource);
}

J2534_LONG CJ2534Channel_CAN::GetPduResourceBusTypeId(PDU_RSC_DATA* pResource)
{
    return LookUpBusType("CJ2534Channel_CAN::GetPduResourceBusTypeId()", 0x03020000,
                         CanBusTypeOf(m_ulChannelProtocolID), pResource);
}

J2534_LONG CJ2534Channel_CAN::SetProtocolConnectionComParameters()
{
    constexpr const char* Base = "CJ2534Channel::SetConnectionComParameters()";

    CJ2534Operation op("CJ2534Channel_CAN::SetProtocolConnectionComParameters()", 0x03030005);
    const UNUM32 format = CanFuncReqFormatOf(m_ulConnectFlags);
    // The two P3 entries name Base as their function, so a failure there is reported under the
    // base class's name and not under that of op.
    return SetComParams(
        op, {{ComParam::CP_CanFillerByteHandling, 0, 0x03030001, "Error setting CP_CAN_FILLER_BYTE_HANDLING."},
             {ComParam::CP_CanFillerByte, 0, 0x03030002, "Error setting CP_CAN_FILLER_BYTE."},
             {ComParam::CP_CanFuncReqFormat, format, 0x03030003, "Error setting CP_CAN_FUNC_REQ_FORMAT."},
             {ComParam::CP_P3Func, 0, 0x020C0003, "Error setting CP_P3_FUNC.", Base},
             {ComParam::CP_P3Phys, 0, 0x020C0003, "Error setting CP_P3_PHYS.", Base}});
}

J2534_LONG CJ2534Channel_CAN::ValidateMessage(UNUM32 dataSize, const UNUM8*, UNUM32)
{
    // Four identifier bytes and up to eight data bytes: a DataSize of 3 is too short, and 12 is a
    // full frame.
    return CheckSize("CJ2534Channel_CAN::ValidateMessage()", 0x03040001, dataSize, 4, 12);
}

J2534_LONG CJ2534Channel_CAN::AdjustCop(PASSTHRU_MSG* pMsg, UNUM32*, UNUM8*, PDU_COP_CTRL_DATA* pControl)
{
    const CJ2534Operation op("CJ2534Channel_CAN::AdjustCop()");
    SetCanTxFlags(pMsg->TxFlags, pControl->TxFlag);
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel_CAN::PassThruStartPeriodicMsg(PASSTHRU_MSG* pMsg, J2534_ULONG* pMsgId, UNUM32 interval)
{
    return StartPeriodicMsgOnCompanion(MakeChannel<CJ2534Channel_CAN>, {{{LOOPBACK}}, {{J1962_PINS}}}, pMsg, pMsgId,
                                       interval);
}
