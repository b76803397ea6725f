#pragma once

#include "qorn/PassThru.h"

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench
{

/// Thrown for any call of the pass-thru API that fails where the benchmark expects it to work.
std::runtime_error PassThruFailure(const std::string& call, J2534_LONG status);

/// The numbered frames that one channel has read, checked against the numbers that were sent.
struct Reception
{
    std::size_t received = 0;
    std::size_t faults = 0; ///< lost, doubled or out of order
    /// When the reader stopped: at once after the last frame, or after it had waited in vain for the rest.
    std::chrono::steady_clock::time_point end{};
};

/// One opened device, closed by the destructor.
class CDevice
{
public:
    CDevice();
    ~CDevice();
    CDevice(const CDevice&) = delete;
    CDevice& operator=(const CDevice&) = delete;

    /// A channel of this protocol with a filter that passes everything; 0 when the device refuses it.
    J2534_ULONG TryConnect(J2534_ULONG protocolId, J2534_ULONG baudRate, J2534_ULONG pins);
    J2534_ULONG Connect(J2534_ULONG protocolId, J2534_ULONG baudRate);

private:
    J2534_ULONG m_ulDevice = 0;
};

/// Writes one CAN frame, waits for its confirmation, and reads until the control unit's answer comes.
void RequestAndAnswer(J2534_ULONG channel, const std::vector<unsigned char>& request, unsigned answerId);

/// Reads until as many numbered frames as `count` have come, or until none has come for a while. What is not one of
/// `first` to `first + count - 1` in order counts as a fault, and so does each of them that did not come.
Reception ReadNumbered(J2534_ULONG channel, unsigned first, std::size_t count);

} // namespace bench
