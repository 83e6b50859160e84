#pragma once

#include "ui/project/ProjectTheme.h"

#include <vector>

namespace tarvo::ui::project
{
// The MIDI page's guide: the current profile, the devices seen, the last
// message, then how profiles and pickup work.
juce::StringArray midiGuideLines (const juce::String& profile, const juce::StringArray& devices,
                                  const juce::String& lastMessage);

// Where the lines go in a zone: each min(height left, 20) high, while at
// least 18 pixels are left, at most 14.
std::vector<juce::Rectangle<int>> midiGuideRows (juce::Rectangle<int> zone, int lines);

void paintMidiGuide (juce::Graphics& g, const Theme& theme, juce::Rectangle<int> zone, const juce::StringArray& lines);
} // namespace tarvo::ui::project
