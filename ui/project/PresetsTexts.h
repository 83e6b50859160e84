#pragma once

#include "ui/project/PresetList.h"
#include "ui/project/ProjectSummary.h"

#include <juce_gui_basics/juce_gui_basics.h>

class TarvoAudioProcessor;

namespace tarvo::ui::project
{
// The texts the PROJECT page draws: the preset and browse lines, the pattern
// and track cells and the save summary, read from the processor and the
// preset list at each call. Message thread.
class PresetsTexts
{
public:
    PresetsTexts (TarvoAudioProcessor& processor, const PresetList& presets);

    juce::String presetLine() const;
    juce::String browseLine() const;
    juce::String patternCellText (int pattern) const;
    juce::String trackCellText (int track) const;
    juce::StringArray summaryLines() const;

private:
    TarvoAudioProcessor& processor;
    const PresetList& presets;
    mutable UsedPatterns usedPatterns; // read on every paint of the page
};
} // namespace tarvo::ui::project
