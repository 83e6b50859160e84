#pragma once

#include <algorithm>
#include <ctime>
#include <functional>

namespace tarvo::test
{
// The calling thread's CPU time, in seconds.
inline double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

// The least CPU time of two runs of `work`.
inline double leastCpuSeconds (const std::function<void()>& work)
{
    double least = 1e9;
    for (int run = 0; run < 2; ++run)
    {
        const auto start = threadCpuSeconds();
        work();
        least = std::min (least, threadCpuSeconds() - start);
    }
    return least;
}
} // namespace tarvo::test
