#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tarvo::ui::panel
{
// Whether a track's mute parameter is on. Message thread.
bool trackMuted (juce::AudioProcessorValueTreeState& parameters, int track);
} // namespace tarvo::ui::panel
