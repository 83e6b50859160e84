#pragma once

#include <juce_core/juce_core.h>
#include <optional>

// Reading typed text back through the value texts of the host parameters.
namespace tarvo
{
using ValueTextFn = juce::String (*) (float, int);
using ValueReadFn = std::optional<float> (*) (const juce::String&);

// The reader of the texts that `text` writes: the value typed text names in the
// parameter's own units (the shown forms, and a number with or without its unit),
// nothing when it names none. A function with no reader of its own gets the plain
// number reader. Pure; any thread.
ValueReadFn readerOf (ValueTextFn text);

// The index of the scale key a typed name gives, flats too ("Bb" is A#, 10). Pure; any thread.
std::optional<float> scaleKeyIndex (const juce::String& text);
} // namespace tarvo
