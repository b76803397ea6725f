#include "j2534/PassThruMsg.h"

#include "j2534/CopFlags.h"
#include "j2534/Operation.h"
#include "j2534/Protocols.h"

#include <algorithm>
#include <cstring>

namespace
{

/// The UniqueRespIdentifier by which the device marks a raw CAN frame on an ISO 15765 link.
constexpr UNUM32 RawCanResponseId = 0x11898;

constexpr UNUM32 CanIdSize = 4;

struct RxFlagBit
{
    CopFlag flag;
    UNUM32 rxStatus;
};

constexpr RxFlagBit RxFlagBits[] = {
    {{0, 0x01}, SW_CAN_HS_RX},       {{1, 0x01}, SW_CAN_HV_RX},           {{2, 0x01}, CAN_29BIT_ID},
    {{3, 0x80}, ISO15765_ADDR_TYPE}, {{3, 0x10}, ISO15765_PADDING_ERROR}, {{3, 0x08}, TX_DONE},
    {{3, 0x04}, RX_BREAK},           {{3, 0x02}, START_OF_MESSAGE},       {{3, 0x01}, TX_MSG_TYPE},
};

/// Logs a test's entry, and its exit with the verdict.
bool Verdict(const char* function, bool result, const char* verdict)
{
    if (CJ2534::IsLogging())
    {
        CJ2534::J2534LogEntry(function);
        CJ2534::J2534LogExit(CJ2534Text("%s - %s", function, verdict));
    }
    return result;
}

template <class T>
J2534_LONG Get(const char* function, T value, T* pOut, UNUM32 location, const char* nullMessage)
{
    CJ2534Operation op(function);
    if (pOut == nullptr)
        return op.Pass(ERR_NULL_PARAMETER, location, nullMessage);
    *pOut = value;
    return STATUS_NOERROR;
}

template <class T>
J2534_LONG Set(const char* function, T& field, T value)
{
    const CJ2534Operation op(function);
    field = value;
    return STATUS_NOERROR;
}

} // namespace

J2534_LONG CJ2534PassThruMsg::Initialize(UNUM32 protocolId, const CEventItemRef& item, UNUM32 dataSize, UNUM8* pData,
                                         UNUM32 timestamp)
{
    CJ2534Operation op("CJ2534PassThruMsg::Initialize()");
    if (!item)
        return op.Fail(ERR_NULL_PARAMETER, 0x12020001, "NULL pointer.");
    const PDU_RESULT_DATA* pResult = item.GetResult();
    if (pResult == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x12020002, "NULL pointer.");

    m_pEventItem = item;
    m_ulProtocolID = pResult->UniqueRespIdentifier == RawCanResponseId ? RawCanProtocolOf(protocolId) : protocolId;
    TakeRxFlags(pResult->RxFlag);
    m_pucData = dataSize != 0 ? pData : nullptr;
    m_ulDataSize = m_ulExtraDataIndex = pData != nullptr ? dataSize : 0;
    m_ulTxFlags = 0;
    m_ulTimestamp = timestamp;

    if ((m_ulRxStatus & TX_DONE) != 0)
    {
        UNUM32 type = 0;
        if (const J2534_LONG status = GetProtocolType(m_ulProtocolID, &type))
            return op.Pass(status, 0x12020002, "NULL Invalid ProtocolID Type.");

        const UNUM32 addressSize = CanIdSize + ((m_ulRxStatus & ISO15765_ADDR_TYPE) != 0 ? 1 : 0);
        if (!IsIso15765Type(type))
            m_ulRxStatus &= ~TX_DONE;
        else if (m_ulDataSize == 0 && pResult->pExtraInfo == nullptr)
            return op.Fail(ERR_NULL_PARAMETER, 0x12020003, "NULL ExtraInfo pointer.");
        else if (m_ulDataSize == 0)
            m_TxDoneData.SetFromHeader(*pResult->pExtraInfo);
        else if (SetTxDoneData(m_pucData, std::min(addressSize, m_ulDataSize)) != STATUS_NOERROR)
            return op.Fail(ERR_NULL_PARAMETER, 0x12020004, "Data byte pointer failed.");
    }
    if ((m_ulRxStatus & START_OF_MESSAGE) != 0)
    {
        if (pResult->pExtraInfo == nullptr)
            return op.Fail(ERR_NULL_PARAMETER, 0x12020003, "NULL ExtraInfo pointer.");
        m_StartOfMsgData.SetFromHeader(*pResult->pExtraInfo);
    }
    return STATUS_NOERROR;
}

J2534_LONG CJ2534PassThruMsg::Initialize(UNUM32 protocolId, const PDU_ERROR_DATA* pErrorData, UNUM32 timestamp)
{
    CJ2534Operation op("CJ2534PassThruMsg::Initialize()");
    if (pErrorData == nullptr)
        return op.Pass(ERR_NULL_PARAMETER, 0x12030001, "NULL ErrorData pointer.");

    *this = CJ2534PassThruMsg();
    m_ulProtocolID = protocolId;
    m_ulTimestamp = timestamp;
    m_bErrorFlag = true;
    return SetErrorInfo(ERR_FAILED, pErrorData->ErrorCodeId, pErrorData->ExtraErrorInfoId);
}

void CJ2534PassThruMsg::TakeRxFlags(const PDU_FLAG_DATA& flags)
{
    m_ulRxStatus = 0;
    for (const RxFlagBit& bit : RxFlagBits)
    {
        if (bit.flag.IsSetIn(flags))
            m_ulRxStatus |= bit.rxStatus;
    }
    m_bSpdChgEvent = RxFlag::SpeedChange.IsSetIn(flags);
}

CJ2534PassThruMsg CJ2534PassThruMsg::MakeIndication(UNUM32 rxStatus) const
{
    CJ2534PassThruMsg indication;
    indication.m_ulProtocolID = m_ulProtocolID;
    indication.m_ulRxStatus = rxStatus;
    indication.m_ulTxFlags = m_ulTxFlags;
    indication.m_ulTimestamp = m_ulTimestamp;
    indication.m_TxDoneData = m_TxDoneData;
    indication.m_StartOfMsgData = m_StartOfMsgData;
    return indication;
}

J2534_LONG CJ2534PassThruMsg::GetPassThruMsg(PASSTHRU_MSG& msg) const
{
    const CJ2534Operation op("CJ2534PassThruMsg::GetPassThruMsg()");
    msg.ProtocolID = m_ulProtocolID;
    msg.RxStatus = m_ulRxStatus;
    msg.TxFlags = m_ulTxFlags;
    msg.Timestamp = m_ulTimestamp;
    msg.DataSize = m_ulDataSize;
    msg.ExtraDataIndex = m_ulExtraDataIndex;

    const IndicationData& indication = m_TxDoneData.size != 0 ? m_TxDoneData : m_StartOfMsgData;
    if (m_pucData != nullptr && m_ulDataSize != 0)
    {
        std::memcpy(msg.Data, m_pucData, m_ulDataSize);
    }
    else if (indication.size != 0)
    {
        std::memcpy(msg.Data, indication.bytes.data(), indication.size);
        msg.DataSize = indication.size;
    }
    return STATUS_NOERROR;
}

T_PDU_ERROR CJ2534PassThruMsg::ReleaseEventItem()
{
    m_pucData = nullptr;
    m_ulDataSize = 0;
    return m_pEventItem.Release();
}

J2534_LONG CJ2534PassThruMsg::IndicationData::Set(const char* function, const UNUM8* pData, UNUM32 dataSize)
{
    CJ2534Operation op(function);
    if (pData == nullptr)
        return op.Pass(ERR_NULL_PARAMETER, 0x12170001, "NULL Data pointer.");
    if (dataSize > Capacity)
        return op.Pass(ERR_INVALID_MSG, 0x12170002, "Too Much Data.");
    std::copy_n(pData, dataSize, bytes.begin());
    size = dataSize;
    return STATUS_NOERROR;
}

void CJ2534PassThruMsg::IndicationData::SetFromHeader(const PDU_EXTRA_INFO& extraInfo)
{
    size = extraInfo.pHeaderBytes != nullptr ? std::min(extraInfo.NumHeaderBytes, Capacity) : 0;
    std::copy_n(extraInfo.pHeaderBytes, size, bytes.begin());
}

J2534_LONG CJ2534PassThruMsg::SetTxDoneData(const UNUM8* pData, UNUM32 size)
{
    return m_TxDoneData.Set("CJ2534PassThruMsg::SetTxDoneData()", pData, size);
}

J2534_LONG CJ2534PassThruMsg::SetStartOfMessageData(const UNUM8* pData, UNUM32 size)
{
    return m_StartOfMsgData.Set("CJ2534PassThruMsg::SetStartOfMessageData()", pData, size);
}

bool CJ2534PassThruMsg::TestRxStatus(const char* function, const char* flagName, UNUM32 bit) const
{
    const bool set = (m_ulRxStatus & bit) != 0;
    if (IsLogging())
        Verdict(function, set, CJ2534Text("The %s Flag is %s.", flagName, set ? "set" : "not set"));
    return set;
}

bool CJ2534PassThruMsg::IsIndicator() const
{
    const bool indicator = m_bSpdChgEvent || (m_ulRxStatus & IndicationMask) != 0;
    return Verdict("CJ2534PassThruMsg::IsIndicator()", indicator,
                   indicator ? "This is an Indicator." : "This is not a Indicator message.");
}

bool CJ2534PassThruMsg::IsLoopback() const
{
    const bool loopback = (m_ulRxStatus & TX_MSG_TYPE) != 0;
    return Verdict("CJ2534PassThruMsg::IsLoopback()", loopback,
                   loopback ? "This is a Loopback message." : "This is not a Loopback message.");
}

bool CJ2534PassThruMsg::IsSwCanHsRx() const
{
    constexpr const char* Function = "CJ2534PassThruMsg::IsSwCanHsRx()";
    if (m_ulProtocolID != SW_ISO15765_PS && m_ulProtocolID != SW_CAN_PS)
        return Verdict(Function, false, "Not SW CAN/ISO15765.");
    return TestRxStatus(Function, "RXSTATUS___SW_CAN_HS_RX", SW_CAN_HS_RX);
}

bool CJ2534PassThruMsg::IsFtError() const
{
    constexpr const char* Function = "CJ2534PassThruMsg::IsFtError()";
    if (m_ulProtocolID != FT_CAN_PS && m_ulProtocolID != FT_ISO15765_PS)
        return Verdict(Function, false, "Not FT.");
    return TestRxStatus(Function, "FT_ERROR", FT_ERROR);
}

bool CJ2534PassThruMsg::IsTxDone() const
{
    return TestRxStatus("CJ2534PassThruMsg::IsTxDone()", "TX_DONE", TX_DONE);
}

bool CJ2534PassThruMsg::IsRxBreak() const
{
    return TestRxStatus("CJ2534PassThruMsg::IsRxBreak()", "RX_BREAK", RX_BREAK);
}

bool CJ2534PassThruMsg::IsStartOfMessage1stByte() const
{
    return TestRxStatus("CJ2534PassThruMsg::IsStartOfMessage1stByte()", "START_OF_MESSAGE_1ST_BYTE", START_OF_MESSAGE);
}

bool CJ2534PassThruMsg::IsSwCanHvRx() const
{
    return TestRxStatus("CJ2534PassThruMsg::IsSwCanHvRx()", "SW_CAN_HV_RX", SW_CAN_HV_RX);
}

bool CJ2534PassThruMsg::IsSwCanNsRx() const
{
    return TestRxStatus("CJ2534PassThruMsg::IsSwCanNsRx()", "RXSTATUS___SW_CAN_NS_RX", SW_CAN_NS_RX);
}

bool CJ2534PassThruMsg::IsJ1939AddressLost() const
{
    return TestRxStatus("CJ2534PassThruMsg::IsJ1939AddressLost()", "J1939_ADDRESS_LOST", J1939_ADDRESS_LOST);
}

bool CJ2534PassThruMsg::IsJ1939AddressClaimed() const
{
    return TestRxStatus("CJ2534PassThruMsg::IsJ1939AddressClaimed()", "J1939_ADDRESS_CLAIMED", J1939_ADDRESS_CLAIMED);
}

J2534_LONG CJ2534PassThruMsg::GetProtocolID(UNUM32* pProtocolId) const
{
    return Get("CJ2534PassThruMsg::GetProtocolID()", m_ulProtocolID, pProtocolId, 0x12060001, "Invalid pointer.");
}

J2534_LONG CJ2534PassThruMsg::GetRxStatus(UNUM32* pRxStatus) const
{
    return Get("CJ2534PassThruMsg::GetRxStatus()", m_ulRxStatus, pRxStatus, 0x12080001, "Invalid pointer.");
}

J2534_LONG CJ2534PassThruMsg::GetTxFlags(UNUM32* pTxFlags) const
{
    return Get("CJ2534PassThruMsg::GetTxFlags()", m_ulTxFlags, pTxFlags, 0x120C0001, "Invalid pointer.");
}

J2534_LONG CJ2534PassThruMsg::GetTimestamp(UNUM32* pTimestamp) const
{
    return Get("CJ2534PassThruMsg::GetTimestamp()", m_ulTimestamp, pTimestamp, 0x12100001, "NULL Timestamp pointer.");
}

J2534_LONG CJ2534PassThruMsg::GetDataSize(UNUM32* pDataSize) const
{
    return Get("CJ2534PassThruMsg::GetDataSize()", m_ulDataSize, pDataSize, 0x12120001, "NULL DataSize pointer.");
}

J2534_LONG CJ2534PassThruMsg::GetExtraDataIndex(UNUM32* pIndex) const
{
    return Get("CJ2534PassThruMsg::GetExtraDataIndex()", m_ulExtraDataIndex, pIndex, 0x12140001,
               "NULL ExtraDataIndex pointer.");
}

J2534_LONG CJ2534PassThruMsg::GetData(UNUM8** ppData) const
{
    return Get("CJ2534PassThruMsg::GetData()", m_pucData, ppData, 0x12160001, "NULL Data pointer.");
}

J2534_LONG CJ2534PassThruMsg::GetErrorFlag(bool* pErrorFlag) const
{
    return Get("CJ2534PassThruMsg::GetErrorFlag()", m_bErrorFlag, pErrorFlag, 0x12180001, "Invalid pointer.");
}

J2534_LONG CJ2534PassThruMsg::GetErrorInfo(J2534_LONG* pReturnValue, UNUM32* pErrorCode, UNUM32* pErrorExtra) const
{
    CJ2534Operation op("CJ2534PassThruMsg::GetErrorInfo()");
    if (pReturnValue == nullptr)
        return op.Pass(ERR_NULL_PARAMETER, 0x121A0001, "NULL ReturnValue pointer.");
    if (pErrorCode == nullptr)
        return op.Pass(ERR_NULL_PARAMETER, 0x121A0002, "NULL ErrorCode pointer.");
    if (pErrorExtra == nullptr)
        return op.Pass(ERR_NULL_PARAMETER, 0x121A0003, "NULL ErrorExtra pointer.");
    *pReturnValue = m_lReturnValue;
    *pErrorCode = m_uiErrorCode;
    *pErrorExtra = m_uiErrorExtra;
    return STATUS_NOERROR;
}

J2534_LONG CJ2534PassThruMsg::SetProtocolID(UNUM32 protocolId)
{
    return Set("CJ2534PassThruMsg::SetProtocolID()", m_ulProtocolID, protocolId);
}

J2534_LONG CJ2534PassThruMsg::SetRxStatus(UNUM32 rxStatus)
{
    return Set("CJ2534PassThruMsg::SetRxStatus()", m_ulRxStatus, rxStatus);
}

J2534_LONG CJ2534PassThruMsg::ClrRxStatusIndicators()
{
    return Set("CJ2534PassThruMsg::ClrRxStatusBit()", m_ulRxStatus, m_ulRxStatus & ~IndicationMask);
}

J2534_LONG CJ2534PassThruMsg::SetTxFlags(UNUM32 txFlags)
{
    return Set("CJ2534PassThruMsg::SetTxFlags()", m_ulTxFlags, txFlags);
}

J2534_LONG CJ2534PassThruMsg::SetTxFlagsBit(UNUM32 mask)
{
    return Set("CJ2534PassThruMsg::SetTxFlagsBit()", m_ulTxFlags, m_ulTxFlags | mask);
}

J2534_LONG CJ2534PassThruMsg::ClrTxFlagsBit(UNUM32 mask)
{
    return Set("CJ2534PassThruMsg::ClrTxFlagsBit()", m_ulTxFlags, m_ulTxFlags & ~mask);
}

J2534_LONG CJ2534PassThruMsg::SetTimestamp(UNUM32 timestamp)
{
    return Set("CJ2534PassThruMsg::SetTimestamp()", m_ulTimestamp, timestamp);
}

J2534_LONG CJ2534PassThruMsg::SetDataSize(UNUM32 dataSize)
{
    if (dataSize == 0)
        m_pucData = nullptr;
    return Set("CJ2534PassThruMsg::SetDataSize()", m_ulDataSize, dataSize);
}

J2534_LONG CJ2534PassThruMsg::SetExtraDataIndex(UNUM32 index)
{
    return Set("CJ2534PassThruMsg::SetExtraDataIndex()", m_ulExtraDataIndex, index);
}

J2534_LONG CJ2534PassThruMsg::SetErrorFlag(bool errorFlag)
{
    return Set("CJ2534PassThruMsg::SetErrorFlag()", m_bErrorFlag, errorFlag);
}

J2534_LONG CJ2534PassThruMsg::SetErrorInfo(J2534_LONG returnValue, UNUM32 errorCode, UNUM32 errorExtra)
{
    const CJ2534Operation op("CJ2534PassThruMsg::SetErrorInfo()");
    m_lReturnValue = returnValue;
    m_uiErrorCode = errorCode;
    m_uiErrorExtra = errorExtra;
    return STATUS_NOERROR;
}
