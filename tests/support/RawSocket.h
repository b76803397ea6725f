#pragma once

#include "common/core/ArchiveBuffer.h"
#include "common/net/SocketSupport.h"
#include "platform/FileDescriptor.h"
#include "tests/support/Waiting.h"
#include "tests/support/WireCase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Bytes = std::vector<UNUM8>;

constexpr const char* Loopback = "127.0.0.1";

/// The far end of a socket under test: plain system calls, none of which blocks beyond the test's deadline.
class CRawSocket
{
public:
    explicit CRawSocket(int descriptor = -1) : m_socket(descriptor)
    {
        SetSocketOption(Get(), SOL_SOCKET, SO_RCVTIMEO, timeval{TestDeadline.count(), 0});
    }

    /// On a free port unless one is given; a stream socket listens, on a given port also while connections of an
    /// earlier test linger there, as the device's services do.
    static CRawSocket Bound(int type = SOCK_STREAM, unsigned int port = 0)
    {
        CRawSocket raw(socket(AF_INET, type, 0));
        if (type == SOCK_STREAM && port != 0)
            SetSocketOption(raw.Get(), SOL_SOCKET, SO_REUSEADDR, 1);
        const sockaddr_in address = MakeSocketAddress(Loopback, port);
        EXPECT_EQ(bind(raw.Get(), AsSockaddr(address), sizeof address), 0);
        if (type == SOCK_STREAM)
            listen(raw.Get(), 8);
        return raw;
    }

    static CRawSocket Connected(unsigned int port, int type = SOCK_STREAM, const char* from = Loopback)
    {
        CRawSocket raw(socket(AF_INET, type, 0));
        const sockaddr_in local = MakeSocketAddress(from, 0);
        const sockaddr_in remote = MakeSocketAddress(Loopback, port);
        EXPECT_EQ(bind(raw.Get(), AsSockaddr(local), sizeof local), 0);
        EXPECT_EQ(connect(raw.Get(), AsSockaddr(remote), sizeof remote), 0);
        return raw;
    }

    int Get() const { return m_socket.Get(); }

    unsigned short Port() const
    {
        sockaddr_in address{};
        socklen_t size = sizeof address;
        getsockname(Get(), AsSockaddr(address), &size);
        return ntohs(address.sin_port);
    }

    CRawSocket Accept() const
    {
        return CRawSocket(RepeatInterrupted([&] { return accept(Get(), nullptr, nullptr); }));
    }

    void Send(const Bytes& bytes) const { send(Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    /// In the notation of `WireBytes`.
    void Send(const std::string& bytes) const { Send(WireBytes(bytes)); }

    /// Fewer bytes when the stream or the datagram ends first.
    Bytes Recv(std::size_t count) const
    {
        Bytes bytes(count);
        const ssize_t received = RepeatInterrupted([&] { return recv(Get(), bytes.data(), count, MSG_WAITALL); });
        bytes.resize(received > 0 ? static_cast<std::size_t>(received) : 0);
        return bytes;
    }

    /// Discards what comes until the other side closes; false when it does not.
    bool SeesClose() const
    {
        char rest[4096];
        ssize_t received = 0;
        do
            received = RepeatInterrupted([&] { return recv(Get(), rest, sizeof rest, 0); });
        while (received > 0);
        return received == 0 || errno == ECONNRESET;
    }

    void Close() { m_socket.Close(); }

    void Reset()
    {
        SetSocketOption(Get(), SOL_SOCKET, SO_LINGER, linger{1, 0});
        Close();
    }

private:
    CFileDescriptor m_socket;
};
