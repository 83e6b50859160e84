// libFuzzer entry for the MIDI file readers (built by scripts/fuzz only).
#include "fuzz/MidiFilesFuzz.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (1 << 20))
        return 0;
    if (! tarvo::fuzz::midiFiles (data, size))
        std::abort();
    return 0;
}
