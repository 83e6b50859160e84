#pragma once

#include "machines/SampleData.h"

#include <juce_core/juce_core.h>

namespace tarvo
{
// Reads an audio file that one of the framework's basic readers accepts into a mono
// sample (the mean of its channels) of at most its first 60 seconds. On failure returns
// none and sets `error` ("MISSING FILE ", "UNREADABLE " or "READ FAILED " and the file
// name); leaves it alone on success. Any thread; decodes without holding a lock.
SampleRef readSample (const juce::File& file, juce::String& error);
} // namespace tarvo
