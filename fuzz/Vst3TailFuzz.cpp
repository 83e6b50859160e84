// libFuzzer entry: a host's VST3 state, split from the wrapper's private section at its end.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    tarvo::fuzz::splitVst3StateBytes (data, size);
    return 0;
}
