#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvo::fuzz
{
// Feeds one input to the readers of "MidiLearn.xml", the MIDI profiles and
// "Shortcuts.xml": whatever the text, every value read is in range and a
// set-up written back reads the same. False when a check fails.
bool midiFiles (const std::uint8_t* data, std::size_t size);
} // namespace tarvo::fuzz
