// The two track parameters set beside the pattern edits: mute and envelope destination.
#include "editing/PatternEditing.h"

#include "editing/ParameterWrites.h"
#include "machines/ParamIds.h"

#include <iterator>

namespace tarvo
{
namespace
{
constexpr const char* kEnvelopeDestinations[] = { "VOL", "CUTOFF", "WIDTH" };
constexpr int kEnvelopeDestinationCount = (int) std::size (kEnvelopeDestinations);
} // namespace

// Null when the id is unknown or names a parameter of another type, so callers must test the
// result.
juce::AudioParameterChoice* PatternEditing::choiceParameter (const juce::String& id) const
{
    return dynamic_cast<juce::AudioParameterChoice*> (parameters.getParameter (id));
}

void PatternEditing::toggleTrackMute (int track)
{
    if (! validTrack (track))
        return;
    const auto id = ParamIds::mute (track);
    // The raw value decides the flip: above 0.5 counts as muted and writes 0, anything else writes
    // 1.
    if (auto* p = parameters.getParameter (id))
        edit::gesture (*p, parameters.getRawParameterValue (id)->load() > 0.5f ? 0.0f : 1.0f);
}

juce::String PatternEditing::setEnvelopeDestination (int track, int destination)
{
    if (! validTrack (track) || destination < 0 || destination >= kEnvelopeDestinationCount)
        return {};
    // A gesture takes a normalised value, so the index first goes through the parameter's own
    // range.
    if (auto* choice = choiceParameter (ParamIds::envDest (track)))
        edit::gesture (*choice, choice->convertTo0to1 ((float) destination));
    juce::String text = trackLabel (track) + " ENVELOPE: " + kEnvelopeDestinations[destination];
    // Only a depth of exactly 0 adds the hint; the destination is chosen either way.
    if (const auto* depth = parameters.getRawParameterValue (ParamIds::envDepth (track)); depth != nullptr && depth->load() == 0.0f)
        text << "  (EDEP 0 = OFF)";
    return text;
}

int PatternEditing::envelopeDestination (int track) const
{
    if (! validTrack (track))
        return 0;
    // Raw values are floats, hence the rounding to an index. A bad track or a missing parameter
    // gives 0, which is also the index of "VOL".
    const auto* value = parameters.getRawParameterValue (ParamIds::envDest (track));
    return value != nullptr ? juce::roundToInt (value->load()) : 0;
}
} // namespace tarvo
