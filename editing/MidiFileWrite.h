#pragma once

#include <juce_core/juce_core.h>

namespace tarvo
{
// Writes "MidiLearn.xml", "Shortcuts.xml" or a MIDI profile whole (a temporary
// file beside it, flushed, renamed over it): a failed write leaves the old file.
// With `rootTag` given ("" for any root), a file already there that the instrument
// cannot read (too large, not XML, another root) is first moved aside under a free
// name, so that a learned key never destroys it; when that move fails, nothing is
// written. `message` is the status text to show, empty when all went well.
struct MidiFileWrite
{
    bool written = false;
    juce::String message;
};
MidiFileWrite writeMidiFile (const juce::File& file, const juce::String& text, const juce::String* rootTag);
} // namespace tarvo
