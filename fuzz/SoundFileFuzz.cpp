// libFuzzer entry: sound files (".tvsound") loaded onto a track of one processor.
#include "fuzz/FuzzProcessor.h"
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    tarvo::fuzz::loadSoundBytes (tarvo::fuzz::runProcessor().carriedOver(), data, size);
    return 0;
}
