#pragma once

#include "pdu-data/VehicleResponses.h"

#include <memory>

class CClientSocket;

/// The sink of a command transport for the events of the links, which it names by the device's handles.
///
/// Calls come one at a time on the event socket's thread, in the device's order, and also after a loss. The event of a
/// ComPrimitive may come before `StartComPrimitive` has returned its handle. A call may block, which holds up later
/// events but no command. `ModuleDisconnect` and the transport's destructor wait for it. The result is ignored.
class IVehicleResponse
{
public:
    virtual ~IVehicleResponse() = default;

    // The item is never null.
    virtual int OnStatus(unsigned int hCLL, std::unique_ptr<CPDUStatusItem> item) = 0;
    virtual int OnError(unsigned int hCLL, std::unique_ptr<CPDUErrorItem> item) = 0;
    virtual int OnResult(unsigned int hCLL, std::unique_ptr<CPDUResultItem> item) = 0;
    /// The sink gets the items with `COnBulk_Send::TakeItem`; those that it leaves are freed with the record.
    virtual int OnBulk(COnBulk_Send& record) = 0;
    virtual int OnInfo(unsigned int hCLL, std::unique_ptr<CPDUInfoItem> item) = 0;

    /// The transport never asks for it.
    virtual CClientSocket* GetClientSocket() = 0;
};
