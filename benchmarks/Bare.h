#pragma once

// The same traffic without the libraries: what the system cannot do faster than.

#include <chrono>
#include <cstddef>

namespace bench
{

class CPeer;

/// Times exchanges of 64 bytes each way with the peer's echo service, one after another.
std::chrono::nanoseconds MedianBareExchange(const CPeer& peer, std::size_t exchanges);

/// Has the peer send `count` frames, and reads each with two receives, as the libraries' event socket does: the
/// length word, then the rest. Gives the frames a second.
double BareReceiveRate(CPeer& peer, std::size_t count);

} // namespace bench
