#pragma once

#include <juce_core/juce_core.h>

namespace tarvo::ui
{
// The words of a yes-or-cancel dialog about presets.
struct PresetQuestion
{
    juce::String title, message, confirm;
};

// Deleting one preset (named as in its file) and tidying up n non-favourites.
PresetQuestion deleteQuestion (const juce::File& preset);
PresetQuestion tidyQuestion (int n);
} // namespace tarvo::ui
