#pragma once

#include <juce_core/juce_core.h>

namespace tarvo
{
// True only for a regular file (after symbolic links). A FIFO or a device also
// "exists as a file", but opening one can block for good: paths that came from a
// document are opened only when this holds.
bool isRegularFile (const juce::File& file);
} // namespace tarvo
