// libFuzzer entry: text typed into a host's parameter field. The first two bytes pick
// the parameter, the third the machine its track asks for; the rest is the text.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    tarvo::fuzz::readTypedValueBytes (data, size);
    return 0;
}
