#pragma once

#include <juce_core/juce_core.h>

namespace tarvo
{
// The file at `relative` inside `folder`, or the empty file when the path would lead
// outside it (a leading "/" or "~", or ".." steps out). Written files go through this.
juce::File childInside (const juce::File& folder, const juce::String& relative);

// The lines of a text file (LF or CRLF); none when it cannot be read.
juce::StringArray readLines (const juce::File& file);
// Writes the text with CRLF line ends and no byte-order mark; true when written.
// The file is replaced only once the whole text is written.
bool writeCrlfText (const juce::File& file, const juce::String& text);
// The number of bytes writeCrlfText writes for the text.
juce::int64 crlfTextBytes (const juce::String& text);
// Copies a file through a temporary sibling of the target, so a failed copy leaves the
// target as it was; true when the whole file is in place.
bool copyFileAtomically (const juce::File& source, const juce::File& target);
} // namespace tarvo
