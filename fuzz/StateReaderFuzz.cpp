// libFuzzer target: the state reader of one processor, fed arbitrary bytes.
#include "fuzz/FuzzProcessor.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/StateReaderEntry.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (! tarvo::fuzz::feedStateReader (tarvo::fuzz::runProcessor().prepare(), data, size))
        std::abort(); // the state saved after any input must read back whole
    return 0;
}
