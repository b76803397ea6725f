#pragma once

#include <chrono>

/// The unit in which both sockets count their time-outs and pauses, and the longest a wait goes without a look at
/// its abort flag. One second unless a test has changed it.
std::chrono::milliseconds GetSocketSecond();

/// For tests: with 10 ms, a wait of 10 s is over in 100 ms. Holds for every socket of the process.
void SetSocketSecond(std::chrono::milliseconds length);
