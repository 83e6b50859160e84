// libFuzzer target: preset files loaded whole into one processor.
#include "fuzz/FuzzProcessor.h"
#include "fuzz/FuzzTargets.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (! tarvo::fuzz::loadPresetBytes (tarvo::fuzz::runProcessor().prepare(), data, size))
        std::abort(); // the lists read it otherwise, a refused file changed the state, or a loaded one left it incomplete
    return 0;
}
