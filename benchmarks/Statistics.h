#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench
{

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
