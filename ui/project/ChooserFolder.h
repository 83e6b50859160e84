#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>

namespace tarvo::ui
{
// Where a file chooser starts: the first of `wanted` that is a folder; else the
// home, or the nearest folder above it that exists. The framework's dialog,
// given a folder that is not there, opens its parent with the folder's name
// typed as the file's name. Every chooser starts here.
juce::File firstExistingFolder (std::initializer_list<juce::File> wanted);
} // namespace tarvo::ui
