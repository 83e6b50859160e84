#pragma once

#include <juce_core/juce_core.h>

namespace tarvo
{
// Where the preset library's folders are, made by nothing, for readers that write
// nothing (a paint): the paths of PresetLibrary::folder() and sampleFolder(). Any thread.
juce::File presetFolderPath();
juce::File sampleFolderPath();
} // namespace tarvo
