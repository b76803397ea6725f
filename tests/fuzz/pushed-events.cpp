// A frame that the PDU application pushes, from where the command transport's event socket hands it on, through the
// D-PDU library's module, link and event queue, and out of PDUGetEventItem into a pass-thru channel, which turns it
// into messages for PassThruReadMsgs.
//
// Only the sockets are left out: the transport gets the frame as its event socket would pass it (pushed-stream.cpp
// begins at the socket). The rest of the way is that of tests/fuzz/PushedPath.h.
//
// The first byte chooses the channel's protocol; the rest is the frame from its identifier on.
#include "common/transport/CmdTransport.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/PushedPath.h"

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A double release or a forgotten item in the fake is a finding.
    GTEST_FLAG_SET(break_on_failure, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CSession session;
    static CCmdTransport transport;
    static const bool initialised = (transport.Initialize(nullptr, &session), true);
    (void)initialised;
    if (size < 1 + CArchiveBuffer::ID_SIZE)
        return 0;

    CPassThruPath path(session, Protocols[data[0] % Protocols.size()]);
    CArchiveBuffer in(false, CArchiveBuffer::GROW_SIZE);
    CArchiveBuffer out(true, CArchiveBuffer::GROW_SIZE);
    LoadFrame(in, data + 1, size - 1);
    transport.OnDataReceived(in, out, "", "");
    path.Deliver();
    return 0;
}
