#pragma once

#include "machines/ValueWords.h"
#include <juce_core/juce_core.h>
#include <optional>

// Reading text that a user typed into a host's parameter field: a number (a
// decimal with optional sign, a fraction "2/3", or "INF"), the words around it,
// and names. Pure functions; any thread.
namespace tarvo::typed
{
struct Number
{
    double value = 0.0;
    juce::String before; // trimmed text before the number
    juce::String after;  // trimmed text after it
    bool fraction = false; // written "a/b"
};

// The first number of the text with the words around it; nothing when the text holds none
// or a fraction divides by zero.
std::optional<Number> numberIn (const juce::String& text);

// True when both texts are equal once trimmed, ignoring case.
bool same (const juce::String& a, const juce::String& b);

// The number of the text alone or followed by one of the unit's words, scaled to the
// unit's first word; `prefix`, when given, may stand before it. Nothing otherwise.
std::optional<double> inUnit (const juce::String& text, const words::Unit& unit, const char* prefix = nullptr);

// The first index 0..count-1 whose name (name (i)) is the text, or nothing.
template <typename Name>
std::optional<int> nameIndex (const juce::String& text, int count, Name name)
{
    for (int i = 0; i < count; ++i)
        if (same (text, name (i)))
            return i;
    return std::nullopt;
}
} // namespace tarvo::typed
