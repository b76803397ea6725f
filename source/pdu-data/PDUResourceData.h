#pragma once

#include "pdu-data/PDUDataHolder.h"

/// One pin of the diagnostic connector and its use.
class CPDUPinData : public CPDUDataHolder<CPDUPinData, PDU_PIN_DATA>
{
public:
    CPDUPinData() : CPDUDataHolder(SID_PIN_DATA) {}

    static void InitPinData(PDU_PIN_DATA& pin);
    static bool SetPinData(PDU_PIN_DATA& pin, UNUM32 pinNumber, UNUM32 pinTypeId);
    static void ClearPinData(PDU_PIN_DATA& pin);
    static bool CopyPinData(PDU_PIN_DATA& target, const PDU_PIN_DATA& source);
    static bool SerializePinData(PDU_PIN_DATA& pin, CArchiveBuffer& archive);

    static constexpr UNUM32 MinWireSize = 8;

    static constexpr pdu::SOperations<PDU_PIN_DATA> Operations{InitPinData, ClearPinData, CopyPinData,
                                                               SerializePinData};
};

/// A resource, described by bus type, protocol and pins.
class CPDUResourceData : public CPDUDataHolder<CPDUResourceData, PDU_RSC_DATA>
{
public:
    CPDUResourceData() : CPDUDataHolder(SID_RSC_DATA) {}

    bool SetResourceData(UNUM32 busTypeId, UNUM32 protocolId, UNUM32 numPins, const PDU_PIN_DATA* pins);

    static void InitResourceData(PDU_RSC_DATA& resource);
    /// A count without pins is dropped.
    static bool SetResourceData(PDU_RSC_DATA& resource, UNUM32 busTypeId, UNUM32 protocolId, UNUM32 numPins,
                                const PDU_PIN_DATA* pins);
    static void ClearResourceData(PDU_RSC_DATA& resource);
    static bool CopyResourceData(PDU_RSC_DATA& target, const PDU_RSC_DATA& source);
    static bool SerializeResourceData(PDU_RSC_DATA& resource, CArchiveBuffer& archive);

    static constexpr pdu::SOperations<PDU_RSC_DATA> Operations{InitResourceData, ClearResourceData, CopyResourceData,
                                                               SerializeResourceData};
};
