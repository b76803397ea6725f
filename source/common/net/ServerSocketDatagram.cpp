#include "common/net/ServerSocket.h"

#include "common/core/Locks.h"
#include "common/net/SocketSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

void CServerSocket::RunUDP()
{
    for (bool goOn = true; goOn;)
    {
        try
        {
            goOn = HandleDatagram();
        }
        catch (...)
        {
            LogError("RunTCP Exception UDP");
            std::puts("Exception Caught in CServerSocket::RunUDP");
        }
    }
}

/// False when the thread is to end.
bool CServerSocket::HandleDatagram()
{
    sockaddr_in remote{};
    socklen_t remoteSize = sizeof remote;
    const ssize_t received = RepeatInterrupted([&] {
        return recvfrom(m_socket.Get(), m_readAhead.data(), m_readAhead.size(), 0, AsSockaddr(remote), &remoteSize);
    });

    CLock lock(m_mutexSocket);
    IServerEvent* sink = GetSink();
    if (!sink)
        return false;
    if (received < 0)
    {
        sink->OnErrorDetected(iCONNECTION_LOST);
        return false;
    }
    if (!IsAllowed(remote))
        return true;

    // The datagram's own size holds, whatever its length word says; an empty one reaches the sink as one without data.
    constexpr UNUM32 LengthSize = CArchiveBuffer::SERIALIZATION_SIZE;
    unsigned int size = std::max(static_cast<UNUM32>(received), LengthSize) - LengthSize;
    CArchiveBuffer in(false, CArchiveBuffer::GROW_SIZE);
    CArchiveBuffer out(true, CArchiveBuffer::GROW_SIZE);
    if (size > 0 && in.AllocateData(size))
    {
        unsigned char* record = in.GetData(size);
        std::memcpy(record, &m_readAhead[LengthSize], size);
    }

    m_strRemoteAddr = DottedAddress(remote.sin_addr.s_addr);
    if (sink->OnDataReceived(in, out, GetRemoteAddr(), GetLocalAddr()) == 0)
        return true;
    LogError("RunUDP OnDataReceived");
    sink->OnErrorDetected(iCONNECTION_LOST);
    return false;
}
