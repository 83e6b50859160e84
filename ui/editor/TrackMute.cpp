/*
 * Reads a track's mute parameter as a switch: above 0.5 is muted, and a missing parameter counts
 * as not muted.
 */
#include "ui/editor/TrackMute.h"

#include "machines/ParamIds.h"

namespace tarvo::ui::panel
{
bool trackMuted (juce::AudioProcessorValueTreeState& parameters, int track)
{
    const auto* v = parameters.getRawParameterValue (ParamIds::mute (track));
    return v != nullptr && v->load() > 0.5f;
}
} // namespace tarvo::ui::panel
