#pragma once

#include "standin/Socket.h"

#include <map>
#include <vector>

namespace standin
{

/// What the messages of a link look like.
enum class Framing
{
    Payload,    ///< Service data alone: the link is not in raw mode.
    CanFrame,   ///< The CAN identifier in four bytes, high byte first, and up to eight bytes.
    CanMessage, ///< The identifier and the service data of a whole ISO 15765 message.
    Other       ///< Raw messages of another bus, which get only the answers that a test has set.
};

/// The identifier with which a CAN message begins; 0xFFFFFFFF when it is too short.
UNUM32 CanIdOf(const Bytes& message);
Bytes CanMessage(UNUM32 id, const Bytes& data);

/// A small control unit. On CAN it listens to 0x7E0 and 0x7DF and answers as 0x7E8. It knows:
///
///     10 nn     50 nn 00 32 01 F4    session control
///     11 nn     51 nn                reset
///     22 F1 90  62 F1 90 and the VIN
///     3E 00     7E 00                tester present; 3E 80 gets no answer
///     01 00     41 00 00 10 00 00    supported OBD values
///     01 0C     41 0C 0C 80          800 revolutions a minute
///     09 02     49 02 01 and the VIN
///
/// and refuses everything else with 7F. Any thread may use it.
class CEcu
{
public:
    static constexpr UNUM32 RequestId = 0x7E0;
    static constexpr UNUM32 FunctionalId = 0x7DF;
    static constexpr UNUM32 ResponseId = 0x7E8;
    static constexpr char Vin[] = "QRN5TAND1N0000042";

    /// Has this very message, on any link, answered by these and nothing else; none make the unit silent.
    void SetAnswers(const Bytes& request, const std::vector<Bytes>& answers);

    std::vector<Bytes> Answer(Framing framing, const Bytes& request);

private:
    std::vector<Bytes> AnswerFrame(const Bytes& data);

    boost::mutex m_mutex;
    std::map<Bytes, std::vector<Bytes>> m_mapAnswers;
    std::vector<Bytes> m_consecutiveFrames; ///< waiting for flow control
};

} // namespace standin
