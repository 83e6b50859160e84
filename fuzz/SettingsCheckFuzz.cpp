// libFuzzer entry: the standalone app's settings file, checked, then read as the framework reads it.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    tarvo::fuzz::readSettingsBytes (data, size);
    return 0;
}
