#pragma once

#include <sys/resource.h>

namespace bench
{

/// The processor time of this process so far, of every thread that it has run, in seconds. Over loopback the kernel
/// delivers a frame into the receiving socket mostly within the sender's send, so that work counts for the sender.
inline double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace bench
