#include "pdu-data/PDUResourceData.h"

void CPDUPinData::InitPinData(PDU_PIN_DATA& pin)
{
    pin = {};
}

bool CPDUPinData::SetPinData(PDU_PIN_DATA& pin, UNUM32 pinNumber, UNUM32 pinTypeId)
{
    pin = {pinNumber, pinTypeId};
    return true;
}

void CPDUPinData::ClearPinData(PDU_PIN_DATA& pin)
{
    InitPinData(pin);
}

bool CPDUPinData::CopyPinData(PDU_PIN_DATA& target, const PDU_PIN_DATA& source)
{
    target = source;
    return true;
}

bool CPDUPinData::SerializePinData(PDU_PIN_DATA& pin, CArchiveBuffer& archive)
{
    if (!archive.IsStoring())
        ClearPinData(pin);
    return Transfer(archive, pin.DLCPinNumber, pin.DLCPinTypeId);
}

bool CPDUResourceData::SetResourceData(UNUM32 busTypeId, UNUM32 protocolId, UNUM32 numPins, const PDU_PIN_DATA* pins)
{
    return Assign({busTypeId, protocolId, numPins, pdu::ForCopying(pins)});
}

void CPDUResourceData::InitResourceData(PDU_RSC_DATA& resource)
{
    resource = {};
}

bool CPDUResourceData::SetResourceData(PDU_RSC_DATA& resource, UNUM32 busTypeId, UNUM32 protocolId, UNUM32 numPins,
                                       const PDU_PIN_DATA* pins)
{
    resource.BusTypeId = busTypeId;
    resource.ProtocolId = protocolId;
    return pdu::DuplicateIfGiven(resource.NumPinData, resource.pDLCPinData, numPins, pins);
}

void CPDUResourceData::ClearResourceData(PDU_RSC_DATA& resource)
{
    pdu::Release(resource.pDLCPinData);
    InitResourceData(resource);
}

bool CPDUResourceData::CopyResourceData(PDU_RSC_DATA& target, const PDU_RSC_DATA& source)
{
    return pdu::ClearUnless(
        SetResourceData(target, source.BusTypeId, source.ProtocolId, source.NumPinData, source.pDLCPinData),
        ClearResourceData, target);
}

bool CPDUResourceData::SerializeResourceData(PDU_RSC_DATA& resource, CArchiveBuffer& archive)
{
    if (!archive.IsStoring())
        ClearResourceData(resource);
    return Transfer(archive, resource.BusTypeId, resource.ProtocolId) &&
           pdu::TransferEntries(archive, CPDUPinData::Operations, resource.NumPinData, resource.pDLCPinData,
                                CPDUPinData::MinWireSize);
}
