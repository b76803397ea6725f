#pragma once

class CSerialize;

/// The listener of a device session. Calls come on the session's keep-alive and upstream threads, and their results are
/// ignored. A listener may abort the communication, but must not end a session: that would wait for its own thread.
class IEvent
{
public:
    virtual ~IEvent() = default;

    /// An event that the device pushed, or `QUV_RT_CON_MGT_EVT` with `QUV_RT_CON_MGT_EVT_BROKEN_CONNECTION` when the
    /// session is lost.
    virtual int OnEvent(unsigned int type, unsigned int subType) = 0;

    /// A `CA2DStreamingValue_Send` that lives only during the call. The listener may take the samples out of it.
    virtual int OnData(CSerialize* record) = 0;
};
