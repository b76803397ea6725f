#pragma once

/// The sink of a command transport for what concerns the VCI as a whole.
class IVCIResponse
{
public:
    /// The device is gone for good. Reported once.
    static constexpr unsigned int ConnectionLost = 0x2001;

    virtual ~IVCIResponse() = default;

    /// `ConnectionLost`, or an event that the device pushed. The result is ignored.
    ///
    /// Comes on one of the transport's threads, at any time from within `SessionConnect` until the transport's
    /// destructor returns, or on the thread of a D-PDU command that finds the device gone. The transport holds none of
    /// its locks, but ending the module or the session, or deleting the transport, waits for the call: the sink must do
    /// none of these, nor wait for a thread that does.
    virtual int OnVCIEvent(unsigned int code) = 0;
};
