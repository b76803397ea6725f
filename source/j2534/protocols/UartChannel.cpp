#include "j2534/protocols/UartChannel.h"

#include <numeric>

namespace
{

constexpr UNUM32 MinSize = 3;
constexpr UNUM32 MaxSize = 170;

/// The length byte is the size of the whole message, checksum included, plus this bias.
constexpr UNUM32 LengthByte = 1;
constexpr UNUM32 LengthBias = 0x52;

constexpr const char* BecomeMasterFailed = "Error setting CP_BECOME_MASTER.";

} // namespace

J2534_LONG CJ2534Channel_JXUART::GetPduResourceProtocolId(PDU_RSC_DATA* pResource)
{
    return LookUpProtocol("CJ2534Channel_JXUART::GetPduResourceProtocolId()", 0x04010000, "XDE_5024_on_XDE_5024_UART",
                          pResource);
}

J2534_LONG CJ2534Channel_JXUART::GetPduResourceBusTypeId(PDU_RSC_DATA* pResource)
{
    return LookUpBusType("CJ2534Channel_JXUART::GetPduResourceBusTypeId()", 0x04020000, "SAE_J2740_UART", pResource);
}

J2534_LONG CJ2534Channel_JXUART::GetPduPinData(PDU_RSC_DATA* pResource)
{
    return GivePins("CJ2534Channel_JXUART::GetPduPinData()", 0x04030001, pResource, {GetOnlyPin()});
}

J2534_LONG CJ2534Channel_JXUART::GetPduCllCreateFlags(PDU_FLAG_DATA* pFlags)
{
    CJ2534Operation op("CJ2534Channel_JXUART::GetPduCllCreateFlags()");
    if (pFlags == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x04040001, "NULL CLL Create Flags Pointer.");
    return CJ2534Channel::GetPduCllCreateFlags(pFlags);
}

J2534_LONG CJ2534Channel_JXUART::SetProtocolConnectionComParameters()
{
    CJ2534Operation op("CJ2534Channel_JXUART::SetProtocolConnectionComParameters()", 0x04050004);
    if (const J2534_LONG status = SetComParam(ComParam::CP_BecomeMaster, 0))
        return op.Pass(status, 0x04050001, BecomeMasterFailed);
    const UNUM8 none = 0;
    return SetPollResponse(op, 0x04050002, &none, 0);
}

J2534_LONG CJ2534Channel_JXUART::SetPollResponse(CJ2534Operation& op, UNUM32 location, const UNUM8* pBytes, UNUM32 size)
{
    if (const J2534_LONG status =
            SetPduComParam(CJ2534Parameter::IdOf(ComParam::CP_SetPollResponse), pBytes, size, false))
        return op.Pass(status, location, "Error setting CP_SET_POLL_RESPONSE.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel_JXUART::ValidateMessage(UNUM32 dataSize, const UNUM8*, UNUM32)
{
    return CheckSize("CJ2534Channel_JXUART::ValidateMessage()", 0x040A0001, dataSize, MinSize, MaxSize);
}

J2534_LONG CJ2534Channel_JXUART::PerformProtocolAdjustments(PASSTHRU_MSG* pMsg)
{
    const CJ2534Operation op("CJ2534Channel_JXUART::PerformProtocolAdjustments()");

    // A length byte below the bias wraps, so such a message always gets a checksum.
    const UNUM32 size = pMsg->DataSize;
    if (UNUM32{pMsg->Data[LengthByte]} - LengthBias > size)
    {
        pMsg->Data[size] = static_cast<UNUM8>(0U - std::accumulate(pMsg->Data, pMsg->Data + size, 0U));
        pMsg->DataSize = size + 1;
        pMsg->ExtraDataIndex = size + 1;
    }
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel_JXUART::PerformProtocolAdjustments(CJ2534PassThruMsg* pMsg)
{
    const CJ2534Operation op("CJ2534Channel_JXUART::PerformProtocolAdjustments()");
    if (const UNUM32 size = pMsg->GetDataSize(); size != 0)
    {
        pMsg->SetDataSize(size - 1);
        pMsg->SetExtraDataIndex(size - 1);
    }
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel_JXUART::PassThruIoctl_SET_POLL_RESPONSE(void* pInput)
{
    CJ2534Operation op("CJ2534Channel_JXUART::PassThruIoctl_SET_POLL_RESPONSE()", 0x04080005);
    if (m_ulJ1962Pins == 0)
        return op.Fail(ERR_PIN_INVALID, 0x04080001, NoPinsToUse);
    const auto* pResponse = static_cast<const SBYTE_ARRAY*>(pInput);
    if (pResponse == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x04080002, "NULL Input pointer.");
    return SetPollResponse(op, 0x04080003, pResponse->BytePtr, pResponse->NumOfBytes);
}

J2534_LONG CJ2534Channel_JXUART::PassThruIoctl_BECOME_MASTER(void* pInput)
{
    CJ2534Operation op("CJ2534Channel_JXUART::PassThruIoctl_BECOME_MASTER()", 0x04090007);
    if (m_ulJ1962Pins == 0)
        return op.Fail(ERR_PIN_INVALID, 0x04090001, NoPinsToUse);
    if (pInput == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x04090002, "NULL Input pointer.");
    if (const J2534_LONG status = SetComParam(ComParam::CP_BecomeMaster, *static_cast<const UNUM8*>(pInput)))
        return op.Pass(status, 0x04090003, BecomeMasterFailed);
    if (const J2534_LONG status = SendUpdateComPrimitive(true))
        return op.Pass(status, 0x04090004, "Error updating ComParameters.");
    if (const J2534_LONG status = SendStartComComPrimitive(nullptr, false))
        return op.Pass(status, 0x04090005, "Error starting communication.");
    return STATUS_NOERROR;
}
