// libFuzzer entry: "MidiLearn.xml", MIDI profiles and "Shortcuts.xml".
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    tarvo::fuzz::readMidiFileBytes (data, size);
    return 0;
}
