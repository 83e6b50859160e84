#include "editing/MidiTargets.h"

#include "editing/KnobPages.h"
#include "machines/ParamIds.h"

namespace tarvo
{
namespace
{
const KnobDef* const kTrackPages[] = { kFxPage, kFx2Page, kRoutPage };
} // namespace

juce::String knobControllerParameterId (const LiveRequests& live, const PanelState& panel, int knob)
{
    const int track = live.selectedTrack.load();
    const int page = panel.trackPage.load();
    if (! juce::isPositiveAndBelow (knob, kKnobsPerPage) || ! juce::isPositiveAndBelow (track, ParamIds::kTracks))
        return {};
    if (page == 0)
        return ParamIds::machineParam (track, knob);
    if (! juce::isPositiveAndBelow (page - 1, (int) std::size (kTrackPages)))
        return {};
    const auto& def = kTrackPages[page - 1][knob];
    if (! def.enabled)
        return {};
    if (def.lockIndex >= 0)
        return ParamIds::lockable (track, def.lockIndex);
    return def.idSuffix != nullptr ? ParamIds::trackId (track, def.idSuffix) : juce::String();
}

MidiLearn::Targets midiTargets (juce::AudioProcessorValueTreeState& parameters, LiveRequests& live, PanelState& panel)
{
    MidiLearn::Targets t;
    t.continuousParameter = [&parameters, &live] (const juce::String& command) -> juce::RangedAudioParameter* {
        if (command == "master")
            return parameters.getParameter (ParamIds::masterGain);
        return command == "level" ? parameters.getParameter (ParamIds::level (live.selectedTrack.load())) : nullptr;
    };
    const auto knobParameter = [&parameters, &live, &panel] (int knob) {
        return parameters.getParameter (knobControllerParameterId (live, panel, knob));
    };
    t.knobValue = [knobParameter] (int knob, int, bool) {
        const auto* p = knobParameter (knob);
        return p != nullptr ? p->getValue() : -1.0f;
    };
    t.applyKnob = [knobParameter] (int knob, float value) {
        if (auto* p = knobParameter (knob))
        {
            p->beginChangeGesture();
            p->setValueNotifyingHost (value);
            p->endChangeGesture();
        }
    };
    return t;
}
} // namespace tarvo
