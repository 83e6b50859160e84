// Values the audio thread catches for the message thread: live-recorded steps
// and pitch locks, and pad presses in pad-base mode. Minimal form: a caught
// step is switched on (with its lock) in the pattern it was played from.
#include "engine/PluginProcessor.h"

#include "machines/MachineRegistry.h"
#include "machines/ParamLaw.h"

#include <cstring>

namespace
{
// The bank index and step of a packed step value (bank index -1 or -2 when none).
std::pair<int, int> unpackStep (int packed)
{
    const int v = packed - 512;
    const int step = ((v % 256) + 256) % 256;
    return { (v - step) / 256, step };
}
} // namespace

int TarvoAudioProcessor::pasCapte (int track) const
{
    int which = -1;
    const int step = sequencer.quantisedStep (track, &which);
    return step < 0 ? -1 : which * 256 + step + 512;
}

void TarvoAudioProcessor::noterHauteurClavier (int track, float semitones)
{
    if (track < 0 || track >= kTracks)
        return;
    recordedParam[(size_t) track].store (-1);
    const int machine = requestedMachine[(size_t) track].load();
    if (machine < 0 || machine >= tarvo::MachineRegistry::count())
        return;
    const auto& layout = tarvo::MachineRegistry::get (machine).layout;
    for (int p = 0; p < layout.count; ++p)
    {
        const auto& spec = layout.specs[p];
        if (spec.id == nullptr || std::strcmp (spec.id, "pitch") != 0)
            continue;
        const auto* raw = bindingHeads[(size_t) track].p[p];
        const float current = raw != nullptr ? raw->load() : spec.defaultValue;
        recordedValue[(size_t) track].store (juce::jlimit (0.0f, 1.0f, tarvo::transposed (spec, current, semitones)));
        recordedParam[(size_t) track].store (p);
        return;
    }
}

void TarvoAudioProcessor::applyPendingRec()
{
    bool edited = false;
    for (int t = 0; t < kTracks; ++t)
    {
        const int packed = recordedStep[(size_t) t].exchange (-1);
        const int param = recordedParam[(size_t) t].exchange (-1);
        if (packed < 0)
            continue;
        const auto [pattern, index] = unpackStep (packed);
        if (pattern < 0 || pattern >= kPatterns || index >= tarvo::seq::kMaxSteps)
            continue;
        auto& step = patterns[(size_t) pattern].tracks[t].steps[index];
        step.trig = 1;
        if (param >= 0)
            step.setLock (param, recordedValue[(size_t) t].load());
        edited = edited || pattern == currentPattern;
    }
    if (edited)
        pushPattern();
}

void TarvoAudioProcessor::applyPendingPads()
{
    if (const int pad = padPatternSelect.exchange (-1); pad >= 0)
        selectPattern (bankShown.load() * 16 + pad);

    const auto pressed = padsPressed.exchange (0);
    const int track = selectedTrack.load();
    if (pressed == 0 || track < 0 || track >= kTracks)
        return;
    auto& steps = patterns[(size_t) currentPattern].tracks[track].steps;
    for (int k = 0; k < 16; ++k)
        if ((pressed >> k) & 1u)
        {
            auto& step = steps[juce::jlimit (0, 3, stepPage.load()) * 16 + k];
            step.trig = step.trig ? 0 : 1;
            if (step.trig)
                step.velocity = juce::jlimit (0.0f, 1.0f, (float) padVelocities[(size_t) k].load() / 1000.0f);
        }
    pushPattern();
}
