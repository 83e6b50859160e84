#pragma once

#include <juce_core/juce_core.h>

namespace tarvo
{
// Writes the text with CRLF line ends and no byte-order mark; true when written.
// The text goes whole to a temporary file beside the target, is flushed, and only
// then renamed over the target, so a failed write leaves the old file as it was.
bool writeCrlfText (const juce::File& file, const juce::String& text);
// The bytes writeCrlfText writes for the text.
juce::MemoryBlock crlfBytes (const juce::String& text);
// Writes the bytes as writeCrlfText does: whole beside the target, then renamed over it.
bool writeWhole (const juce::File& file, const juce::MemoryBlock& bytes);
// The number of bytes writeCrlfText writes for the text.
juce::int64 crlfTextBytes (const juce::String& text);

// A file in `folder` named `stem` + `extension` that does not exist yet: the name
// itself, else `stem` + " (2)" + `extension`, " (3)", ...; the empty file when none
// is free.
juce::File freeFileIn (const juce::File& folder, const juce::String& stem, const juce::String& extension);
// Where an unreadable file goes aside in its folder: "MidiLearn.xml" as
// "MidiLearn-unreadable.xml.bak", then " (2)", ...: not its own extension, so no list
// of such files shows it.
juce::File unreadableAside (const juce::File& file);

// Moves a file to `target` only while `target` does not exist (a rename never
// replaces a file there); true when moved.
bool moveToFreeName (const juce::File& file, const juce::File& target);
} // namespace tarvo
