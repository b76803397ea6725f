#include "benchmarks/Bare.h"

#include "benchmarks/Frames.h"
#include "benchmarks/Peer.h"
#include "benchmarks/Statistics.h"
#include "platform/FileDescriptor.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace bench
{
namespace
{

using Clock = std::chrono::steady_clock;

sockaddr_in Loopback(unsigned port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

CFileDescriptor Socket()
{
    CFileDescriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int on = 1;
    setsockopt(socket.Get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return socket;
}

std::runtime_error SocketFailure(const std::string& what)
{
    return std::runtime_error("bare " + what + " failed");
}

} // namespace

std::chrono::nanoseconds MedianBareExchange(const CPeer& peer, std::size_t exchanges)
{
    const CFileDescriptor connection = Socket();
    const sockaddr_in address = Loopback(peer.EchoPort());
    if (connect(connection.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw SocketFailure("connect");

    unsigned char block[ExchangeSize] = {};
    std::vector<double> samples;
    for (std::size_t i = 0; i < exchanges; ++i)
    {
        const Clock::time_point start = Clock::now();
        if (send(connection.Get(), block, sizeof block, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof block) ||
            !ReceiveAll(connection.Get(), block, sizeof block))
            throw SocketFailure("exchange");
        samples.push_back(static_cast<double>((Clock::now() - start).count()));
    }
    return std::chrono::nanoseconds(static_cast<long long>(Median(samples)));
}

double BareReceiveRate(CPeer& peer, std::size_t count)
{
    const CFileDescriptor listener = Socket();
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (bind(listener.Get(), reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener.Get(), 1) != 0 ||
        getsockname(listener.Get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw SocketFailure("listen");

    const Clock::time_point start = Clock::now();
    peer.Start("bare " + std::to_string(count) + " " + std::to_string(ntohs(address.sin_port)));
    const CFileDescriptor connection(accept4(listener.Get(), nullptr, nullptr, SOCK_CLOEXEC));
    std::vector<unsigned char> body(4096);
    for (std::size_t frame = 0; frame < count; ++frame)
    {
        unsigned char lengthWord[4];
        if (!ReceiveAll(connection.Get(), lengthWord, sizeof lengthWord))
            throw SocketFailure("read");
        const std::size_t frameLength = std::size_t{lengthWord[0]} | std::size_t{lengthWord[1]} << 8 |
                                        std::size_t{lengthWord[2]} << 16 | std::size_t{lengthWord[3]} << 24;
        if (frameLength < sizeof lengthWord || frameLength - sizeof lengthWord > body.size() ||
            !ReceiveAll(connection.Get(), body.data(), frameLength - sizeof lengthWord))
            throw SocketFailure("read");
    }
    const Clock::duration elapsed = Clock::now() - start;
    peer.Finish();
    return static_cast<double>(count) / std::chrono::duration<double>(elapsed).count();
}

} // namespace bench
