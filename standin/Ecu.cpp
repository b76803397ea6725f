/*
 * Plays a control unit that answers diagnostic requests. `Answer` looks first for answers set for
 * the very message; otherwise it strips the CAN identifier if there is one and has `Serve` find
 * the reply. For single CAN frames `AnswerFrame` also cuts long replies up and keeps the later
 * frames until a flow control frame fetches them. The lock taken in `Answer` covers those frames
 * too.
 */
#include "standin/Ecu.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace standin
{
namespace
{

constexpr std::size_t IdSize = 4;
constexpr std::size_t FrameSize = 8;

// The kinds of ISO 15765-2 frame, in the high half of the first byte.
constexpr UNUM8 SingleFrame = 0x00;
constexpr UNUM8 FirstFrame = 0x10;
constexpr UNUM8 ConsecutiveFrame = 0x20;
constexpr UNUM8 FlowControl = 0x30;

Bytes WithVin(Bytes head)
{
    // The `- 1` leaves out the terminating zero, so 17 characters are added and the longest answer
    // has 20 bytes.
    head.insert(head.end(), std::begin(CEcu::Vin), std::end(CEcu::Vin) - 1);
    return head;
}

/// Empty for no answer.
Bytes Serve(const Bytes& request)
{
    // Only a whole request matches. In the answer to 01 00 the single bit set stands for value 0C,
    // the one served below it.
    const std::map<Bytes, Bytes> answers{
        {{0x22, 0xF1, 0x90}, WithVin({0x62, 0xF1, 0x90})},
        {{0x3E, 0x00}, {0x7E, 0x00}},
        {{0x3E, 0x80}, {}},
        {{0x01, 0x00}, {0x41, 0x00, 0x00, 0x10, 0x00, 0x00}},
        {{0x01, 0x0C}, {0x41, 0x0C, 0x0C, 0x80}},
        {{0x09, 0x02}, WithVin({0x49, 0x02, 0x01})},
        {{}, {}},
    };
    if (const auto known = answers.find(request); known != answers.end())
        return known->second;

    // There is a first byte: the table's entry for the empty request has already returned.
    const UNUM8 service = request[0];
    if (service == 0x10 && request.size() == 2)
        return {0x50, request[1], 0x00, 0x32, 0x01, 0xF4};
    if (service == 0x11 && request.size() == 2)
        return {0x51, request[1]};

    constexpr UNUM8 ServiceNotSupported = 0x11;
    constexpr UNUM8 RequestOutOfRange = 0x31;
    return {0x7F, service, service == 0x22 ? RequestOutOfRange : ServiceNotSupported};
}

/// Fills a frame up from `payload`, at `position`, and pads it.
Bytes Frame(Bytes head, const Bytes& payload, std::size_t& position)
{
    // Moves `position` on, so that the next frame continues where this one ended. Zeros fill the
    // rest.
    while (head.size() < FrameSize)
        head.push_back(position < payload.size() ? payload[position++] : 0);
    return CanMessage(CEcu::ResponseId, head);
}

} // namespace

UNUM32 CanIdOf(const Bytes& message)
{
    if (message.size() < IdSize)
        return 0xFFFFFFFF;
    // The first byte is widened before the shift, because from 0x80 up it would not fit a signed
    // `int`.
    return UNUM32{message[0]} << 24 | message[1] << 16 | message[2] << 8 | message[3];
}

Bytes CanMessage(UNUM32 id, const Bytes& data)
{
    Bytes message(IdSize + data.size());
    for (std::size_t i = 0; i < IdSize; ++i)
        message[i] = static_cast<UNUM8>(id >> (24 - 8 * i));
    std::copy(data.begin(), data.end(), message.begin() + IdSize);
    return message;
}

void CEcu::SetAnswers(const Bytes& request, const std::vector<Bytes>& answers)
{
    const CLock lock(m_mutex);
    m_mapAnswers[request] = answers;
}

std::vector<Bytes> CEcu::Answer(Framing framing, const Bytes& request)
{
    const CLock lock(m_mutex);
    if (const auto set = m_mapAnswers.find(request); set != m_mapAnswers.end())
        return set->second;

    // A message too short for an identifier yields 0xFFFFFFFF, which is neither address, so the
    // cut after four bytes below stays in range.
    const bool addressed = CanIdOf(request) == RequestId || CanIdOf(request) == FunctionalId;
    if (framing == Framing::Other || (framing != Framing::Payload && !addressed))
        return {};
    const Bytes data(request.begin() + (framing == Framing::Payload ? 0 : IdSize), request.end());
    if (framing == Framing::CanFrame)
        return AnswerFrame(data);

    const Bytes answer = Serve(data);
    if (answer.empty())
        return {};
    return {framing == Framing::Payload ? answer : CanMessage(ResponseId, answer)};
}

/// Takes requests of one frame only, and sends the rest of a long answer in one block.
std::vector<Bytes> CEcu::AnswerFrame(const Bytes& data)
{
    // Hands the waiting frames over once; a second flow control frame gets nothing.
    if (!data.empty() && data[0] == FlowControl)
        return std::exchange(m_consecutiveFrames, {});
    // The first byte is the length, which must leave room for itself: 3 needs at least 4 bytes.
    if (data.empty() || (data[0] & 0xF0) != SingleFrame || data[0] >= data.size())
        return {};

    const Bytes answer = Serve(Bytes(data.begin() + 1, data.begin() + 1 + data[0]));
    const auto length = static_cast<UNUM8>(answer.size());
    std::size_t position = 0;
    if (answer.empty())
        return {};
    if (answer.size() < FrameSize)
        return {Frame({length}, answer, position)};

    // An answer of 20 bytes puts 6 in the first frame and 7 in each of two more, numbered 1 and 2.
    // Frames left from an earlier answer are dropped. The number has four bits and goes from 15 to
    // 0.
    const Bytes first = Frame({FirstFrame, length}, answer, position);
    m_consecutiveFrames.clear();
    for (unsigned int sequence = 1; position < answer.size(); ++sequence)
        m_consecutiveFrames.push_back(
            Frame({static_cast<UNUM8>(ConsecutiveFrame | (sequence & 0x0F))}, answer, position));
    return {first};
}

} // namespace standin
