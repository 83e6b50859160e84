#pragma once

// Documents that carry many different names no writer of the instrument puts in a file.
#include <juce_core/juce_core.h>

#include <algorithm>

namespace tarvo::test
{
// Elements that carry `count` different unknown names: the tag ("x") and the attributes
// "a0", "a1"... (another stem gives other names), 200 to an element (a read element keeps
// its first 256 attributes).
inline juce::String unknownNames (int count, const juce::String& tag = "x", const juce::String& stem = "a")
{
    juce::String text;
    for (int i = 0; i < count - 1; i += 200)
    {
        text << "<" << tag;
        for (int a = i; a < std::min (i + 200, count - 1); ++a)
            text << " " << stem << a << "=\"\"";
        text << "/>";
    }
    return text;
}

// A state document whose one name of the instrument's own is its root "TARVO".
inline juce::String crowdedState (int unknown) { return "<TARVO>" + unknownNames (unknown) + "</TARVO>"; }
} // namespace tarvo::test
