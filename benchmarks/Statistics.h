#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include <sys/resource.h>

namespace bench
{

/// The processor time of this process so far, of every thread that it has run, in seconds.
inline double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

/// The middle of the samples, or the mean of the two in the middle; 0 for none.
inline double Median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    const std::size_t middle = samples.size() / 2;
    std::nth_element(samples.begin(), samples.begin() + middle, samples.end());
    const double upper = samples[middle];
    if (samples.size() % 2 != 0)
        return upper;
    return (*std::max_element(samples.begin(), samples.begin() + middle) + upper) / 2;
}

} // namespace bench
