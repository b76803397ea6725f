#include "benchmarks/PassThruClient.h"

#include "benchmarks/Frames.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace bench
{
namespace
{

/// How long a reader waits for the next frame before it counts the rest as lost.
constexpr J2534_ULONG Silence = 2000;
/// Messages taken by one read.
constexpr std::size_t ReadBatch = 100;

PASSTHRU_MSG Message(J2534_ULONG protocolId, const std::vector<unsigned char>& data)
{
    PASSTHRU_MSG msg{};
    msg.ProtocolID = protocolId;
    msg.DataSize = static_cast<J2534_ULONG>(data.size());
    std::copy(data.begin(), data.end(), msg.Data);
    return msg;
}

unsigned CanIdOf(const PASSTHRU_MSG& msg)
{
    if (msg.DataSize < 4)
        return 0;
    return unsigned{msg.Data[0]} << 24 | unsigned{msg.Data[1]} << 16 | unsigned{msg.Data[2]} << 8 | msg.Data[3];
}

} // namespace

std::runtime_error PassThruFailure(const std::string& call, J2534_LONG status)
{
    char description[80] = {};
    PassThruGetLastError(description);
    return std::runtime_error(call + " gave " + std::to_string(status) + ": " + description);
}

CDevice::CDevice()
{
    const J2534_LONG status = PassThruOpen(nullptr, &m_ulDevice);
    if (status != STATUS_NOERROR)
        throw PassThruFailure("PassThruOpen", status);
}

CDevice::~CDevice()
{
    PassThruClose(m_ulDevice);
}

J2534_ULONG CDevice::TryConnect(J2534_ULONG protocolId, J2534_ULONG baudRate, J2534_ULONG pins)
{
    J2534_ULONG channel = 0;
    if (PassThruConnect(m_ulDevice, protocolId, 0, baudRate, &channel) != STATUS_NOERROR)
        return 0;
    SCONFIG pinEntry{J1962_PINS, pins};
    SCONFIG_LIST pinList{1, &pinEntry};
    PASSTHRU_MSG mask = Message(protocolId, {0});
    PASSTHRU_MSG pattern = Message(protocolId, {0});
    J2534_ULONG filter = 0;
    if ((pins != 0 && PassThruIoctl(channel, SET_CONFIG, &pinList, nullptr) != STATUS_NOERROR) ||
        PassThruStartMsgFilter(channel, PASS_FILTER, &mask, &pattern, nullptr, &filter) != STATUS_NOERROR)
    {
        PassThruDisconnect(channel);
        return 0;
    }
    return channel;
}

J2534_ULONG CDevice::Connect(J2534_ULONG protocolId, J2534_ULONG baudRate)
{
    const J2534_ULONG channel = TryConnect(protocolId, baudRate, 0);
    if (channel == 0)
        throw PassThruFailure("PassThruConnect", ERR_FAILED);
    return channel;
}

void RequestAndAnswer(J2534_ULONG channel, const std::vector<unsigned char>& request, unsigned answerId)
{
    PASSTHRU_MSG msg = Message(CAN, request);
    J2534_ULONG count = 1;
    const J2534_LONG written = PassThruWriteMsgs(channel, &msg, &count, Silence);
    if (written != STATUS_NOERROR || count != 1)
        throw PassThruFailure("PassThruWriteMsgs", written);
    for (;;)
    {
        count = 1;
        const J2534_LONG read = PassThruReadMsgs(channel, &msg, &count, Silence);
        if (read != STATUS_NOERROR || count != 1)
            throw PassThruFailure("PassThruReadMsgs", read);
        if (CanIdOf(msg) == answerId)
            return;
    }
}

Reception ReadNumbered(J2534_ULONG channel, unsigned first, std::size_t count)
{
    Reception reception;
    std::vector<PASSTHRU_MSG> batch(ReadBatch);
    std::vector<bool> seen(count);
    std::size_t distinct = 0;
    std::size_t highest = 0;
    while (reception.received < count)
    {
        J2534_ULONG read = static_cast<J2534_ULONG>(std::min(ReadBatch, count - reception.received));
        const J2534_LONG status = PassThruReadMsgs(channel, batch.data(), &read, Silence);
        for (J2534_ULONG i = 0; i < read; ++i)
        {
            unsigned number = 0;
            if (!IsNumberedFrame(batch[i].Data, batch[i].DataSize, number))
                continue;
            ++reception.received;
            const std::size_t index = number - first;
            if (index >= count || seen[index] || index < highest)
            {
                ++reception.faults; // from elsewhere, doubled or out of order
                continue;
            }
            seen[index] = true;
            ++distinct;
            highest = index;
        }
        if (status != STATUS_NOERROR && status != ERR_TIMEOUT && status != ERR_BUFFER_EMPTY &&
            status != ERR_BUFFER_OVERFLOW)
            throw PassThruFailure("PassThruReadMsgs", status);
        if (read == 0 && status != ERR_BUFFER_OVERFLOW)
            break;
    }
    reception.end = std::chrono::steady_clock::now();
    reception.faults += count - distinct; // lost
    return reception;
}

} // namespace bench
