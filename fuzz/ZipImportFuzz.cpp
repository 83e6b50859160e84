// libFuzzer entry: preset packs.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    tarvo::fuzz::importPackBytes (data, size);
    return 0;
}
