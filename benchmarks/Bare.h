#pragma once

// The same traffic without the libraries: what the system cannot do faster than.

#include <chrono>
#include <cstddef>

namespace bench
{

class CPeer;

/// Times exchanges of 64 bytes each way with the peer's echo service, one after another.
std::chrono::nanoseconds MedianBareExchange(const CPeer& peer, std::size_t exchanges);

/// Has the peer send `count` frames, one send each, and reads each with two blocking receives: the length word, then
/// exactly the rest. That is the least a reader of length-prefixed records must do when it keeps nothing back between
/// them, which makes it the baseline of the receive figure. It is not how the libraries read: their event socket takes
/// whatever has arrived into a read-ahead buffer with each receive, and so makes fewer receives than this reader once
/// frames queue up. Gives the frames a second.
double BareReceiveRate(CPeer& peer, std::size_t count);

} // namespace bench
