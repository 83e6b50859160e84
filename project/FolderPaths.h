#pragma once

#include "editing/FileWrites.h"
#include "engine/PathsInside.h"

#include <juce_core/juce_core.h>

namespace tarvo
{
// The lines of a text file (LF or CRLF); none when it cannot be read.
juce::StringArray readLines (const juce::File& file);
// Copies a file through a temporary sibling of the target, so a failed copy leaves the
// target as it was; true when the whole file is in place.
bool copyFileAtomically (const juce::File& source, const juce::File& target);
} // namespace tarvo
