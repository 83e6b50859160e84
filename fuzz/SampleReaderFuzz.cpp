// libFuzzer entry: audio files.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    tarvo::fuzz::readSampleBytes (data, size);
    return 0;
}
