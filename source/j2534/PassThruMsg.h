#pragma once

#include "j2534/J2534.h"
#include "j2534/PduItem.h"

#include <array>

/// A received message or indication on its way from a D-PDU result to the application. Its bytes stay in the result
/// item, which the message and its copies keep alive.
class CJ2534PassThruMsg : public CJ2534
{
public:
    /// The RxStatus bits that reach the application as entries of their own.
    static constexpr UNUM32 IndicationMask = START_OF_MESSAGE | RX_BREAK | TX_DONE | SW_CAN_HV_RX | SW_CAN_HS_RX |
                                             SW_CAN_NS_RX | J1939_ADDRESS_LOST | J1939_ADDRESS_CLAIMED;

    /// Makes this a received message. `pData` points into the result of `item`.
    J2534_LONG Initialize(UNUM32 protocolId, const CEventItemRef& item, UNUM32 dataSize, UNUM8* pData,
                          UNUM32 timestamp);
    /// Makes this an error entry.
    J2534_LONG Initialize(UNUM32 protocolId, const PDU_ERROR_DATA* pErrorData, UNUM32 timestamp);

    /// An indication that stems from this message. It has no data, and so no share in the item.
    CJ2534PassThruMsg MakeIndication(UNUM32 rxStatus) const;
    /// Writes the header and as many bytes of Data as there are. DataSize must not exceed what `msg` holds.
    J2534_LONG GetPassThruMsg(PASSTHRU_MSG& msg) const;
    /// Gives up the data; the result is that of CEventItemRef::Release.
    T_PDU_ERROR ReleaseEventItem();

    J2534_LONG SetTxDoneData(const UNUM8* pData, UNUM32 size);
    J2534_LONG SetStartOfMessageData(const UNUM8* pData, UNUM32 size);

    /// Whether a single-wire CAN bus has changed its speed.
    bool IsSpdChgEvent() const { return m_bSpdChgEvent; }
    bool IsIndicator() const;
    bool IsLoopback() const;
    bool IsTxDone() const;
    bool IsRxBreak() const;
    bool IsStartOfMessage1stByte() const;
    bool IsSwCanHvRx() const;
    bool IsSwCanHsRx() const;
    bool IsSwCanNsRx() const;
    bool IsFtError() const;
    bool IsJ1939AddressLost() const;
    bool IsJ1939AddressClaimed() const;

    UNUM32 GetRxStatus() const { return m_ulRxStatus; }
    UNUM32 GetDataSize() const { return m_ulDataSize; }
    /// Null when there is no data.
    const UNUM8* GetData() const { return m_pucData; }
    bool GetErrorFlag() const { return m_bErrorFlag; }

    J2534_LONG GetProtocolID(UNUM32* pProtocolId) const;
    J2534_LONG GetRxStatus(UNUM32* pRxStatus) const;
    J2534_LONG GetTxFlags(UNUM32* pTxFlags) const;
    J2534_LONG GetTimestamp(UNUM32* pTimestamp) const;
    J2534_LONG GetDataSize(UNUM32* pDataSize) const;
    J2534_LONG GetExtraDataIndex(UNUM32* pIndex) const;
    J2534_LONG GetData(UNUM8** ppData) const;
    J2534_LONG GetErrorFlag(bool* pErrorFlag) const;
    J2534_LONG GetErrorInfo(J2534_LONG* pReturnValue, UNUM32* pErrorCode, UNUM32* pErrorExtra) const;

    J2534_LONG SetProtocolID(UNUM32 protocolId);
    J2534_LONG SetRxStatus(UNUM32 rxStatus);
    J2534_LONG ClrRxStatusIndicators();
    J2534_LONG SetTxFlags(UNUM32 txFlags);
    J2534_LONG SetTxFlagsBit(UNUM32 mask);
    J2534_LONG ClrTxFlagsBit(UNUM32 mask);
    J2534_LONG SetTimestamp(UNUM32 timestamp);
    /// Size 0 also forgets where the data is.
    J2534_LONG SetDataSize(UNUM32 dataSize);
    J2534_LONG SetExtraDataIndex(UNUM32 index);
    J2534_LONG SetErrorFlag(bool errorFlag);
    J2534_LONG SetErrorInfo(J2534_LONG returnValue, UNUM32 errorCode, UNUM32 errorExtra);

private:
    /// What an indication reports as its data: a CAN identifier, with the extended address if there is one.
    struct IndicationData
    {
        static constexpr UNUM32 Capacity = 12;

        J2534_LONG Set(const char* function, const UNUM8* pData, UNUM32 dataSize);
        /// Takes as many of the header bytes as fit.
        void SetFromHeader(const PDU_EXTRA_INFO& extraInfo);

        std::array<UNUM8, Capacity> bytes{};
        UNUM32 size = 0;
    };

    void TakeRxFlags(const PDU_FLAG_DATA& flags);
    bool TestRxStatus(const char* function, const char* flagName, UNUM32 bit) const;

    bool m_bSpdChgEvent = false;
    bool m_bErrorFlag = false;
    UNUM32 m_ulProtocolID = 0;
    UNUM32 m_ulRxStatus = 0;
    UNUM32 m_ulTxFlags = 0;
    UNUM32 m_ulTimestamp = 0;
    UNUM32 m_ulDataSize = 0;
    UNUM32 m_ulExtraDataIndex = 0;
    UNUM8* m_pucData = nullptr;
    CEventItemRef m_pEventItem;
    IndicationData m_TxDoneData;
    IndicationData m_StartOfMsgData;
    UNUM32 m_uiErrorCode = 0;
    UNUM32 m_uiErrorExtra = 0;
    J2534_LONG m_lReturnValue = STATUS_NOERROR;
};
