// libFuzzer target: a host's state, a preset or a sound file (the first byte chooses)
// loaded, saved, loaded again and saved again by one processor.
#include "fuzz/FuzzProcessor.h"
#include "fuzz/FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (const auto broken = tarvo::fuzz::roundTripBytes (tarvo::fuzz::runProcessor(), data, size); ! broken.empty())
    {
        std::fprintf (stderr, "round trip: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
