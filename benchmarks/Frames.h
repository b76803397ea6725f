#pragma once

// What the benchmark and its peer agree on.

#include "qorn/Types.h"

#include <cstddef>
#include <vector>

#include <sys/socket.h>

namespace bench
{

/// The size of one bare exchange, each way.
constexpr std::size_t ExchangeSize = 64;

/// The frames of the receive runs: identifier 0x100, then the frame's number in four bytes, highest first, and four
/// bytes of filler, as a CAN channel reads them.
constexpr UNUM32 FrameId = 0x100;
constexpr std::size_t FrameSize = 12;

/// Handles in the bare frames; the bare reader does not look at them.
constexpr UNUM32 BareLinkHandle = 0x0C110001;
constexpr UNUM32 BarePrimitiveHandle = 0x0C0B0001;

inline std::vector<UNUM8> NumberedFrame(UNUM32 number)
{
    std::vector<UNUM8> frame(FrameSize, 0x55);
    for (std::size_t i = 0; i < 4; ++i)
    {
        frame[i] = static_cast<UNUM8>(FrameId >> (24 - 8 * i));
        frame[4 + i] = static_cast<UNUM8>(number >> (24 - 8 * i));
    }
    return frame;
}

/// Whether the bytes are a numbered frame; its number goes to `number`.
inline bool IsNumberedFrame(const UNUM8* bytes, std::size_t size, UNUM32& number)
{
    if (size != FrameSize)
        return false;
    UNUM32 id = 0;
    number = 0;
    for (std::size_t i = 0; i < 4; ++i)
    {
        id = id << 8 | bytes[i];
        number = number << 8 | bytes[4 + i];
    }
    return id == FrameId;
}

/// Receives exactly `count` bytes; false when the connection ends or fails first.
inline bool ReceiveAll(int socket, UNUM8* bytes, std::size_t count)
{
    while (count != 0)
    {
        const ssize_t received = recv(socket, bytes, count, 0);
        if (received <= 0)
            return false;
        bytes += received;
        count -= static_cast<std::size_t>(received);
    }
    return true;
}

} // namespace bench
