#pragma once

#include <juce_core/juce_core.h>

namespace tarvo
{
// Whether a name holds a control character (U+0000..U+001F, U+007F..U+009F): a file
// named with one breaks the line-based lists that name files.
bool hasControlCharacter (const juce::String& name);
bool isControlCharacter (juce::juce_wchar c);

// The instrument's own XML files in the preset folder ("MidiLearn.xml", "Shortcuts.xml"),
// which the preset list leaves out: exactly these names.
bool isInstrumentFile (const juce::String& fileName);
// Whether a preset named so ("MidiLearn", any letter case) would land on one of them
// wherever file names ignore letter case.
bool isInstrumentFileName (const juce::String& presetName);
} // namespace tarvo
