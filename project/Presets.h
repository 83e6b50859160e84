#pragma once

#include <juce_core/juce_core.h>

namespace korvel
{
// The system-wide folder of a product's factory presets.
juce::File dossierPresetsUsine (const juce::String& product);
} // namespace korvel
