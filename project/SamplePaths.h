#pragma once

#include <juce_core/juce_core.h>

namespace tarvo
{
// The file behind a stored sample path: the absolute path when it exists, else the
// relative path inside the sample folder when that exists, else the first file of that
// name below the sample folder (by full path; `foundByName` set), else the stored file
// (which does not exist). Reading only: a resolved file may lie outside the sample folder.
juce::File resolveStoredSample (const juce::String& fullPath, const juce::String& relativePath,
                                const juce::File& sampleFolder, bool& foundByName);

// The file's path relative to the folder when it lies inside it (at any depth), else empty.
juce::String pathInsideFolder (const juce::File& file, const juce::File& folder);
} // namespace tarvo
