#include "editing/LiveCapture.h"

#include <utility>

namespace tarvo
{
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

LiveCapture::LiveCapture (PatternBank& b, LiveRequests& l, MidiInput& m, const PanelState& p)
    : bank (b), live (l), midi (m), panel (p)
{
}

void LiveCapture::applyRecordedSteps()
{
    bool edited = false;
    for (int t = 0; t < LiveRequests::kTracks; ++t)
    {
        const auto caught = live.takeCaught (t);
        if (caught.packedStep < 0)
            continue;
        const auto [pattern, index] = unpackStep (caught.packedStep);
        if (pattern < 0 || pattern >= PatternBank::kPatterns || index >= seq::kMaxSteps)
            continue;
        auto& step = bank.pattern (pattern).tracks[t].steps[index];
        step.trig = 1;
        if (caught.param >= 0)
            step.setLock (caught.param, caught.value);
        edited = edited || pattern == bank.currentIndex();
    }
    if (edited)
        bank.push();
}

void LiveCapture::applyPads()
{
    if (const int pad = midi.padPatternSelect.exchange (-1); pad >= 0)
        bank.select (bank.bankShown.load() * 16 + pad);

    const auto pressed = midi.padsPressed.exchange (0);
    const int track = live.selectedTrack.load();
    if (pressed == 0 || track < 0 || track >= LiveRequests::kTracks)
        return;
    auto& steps = bank.current().tracks[track].steps;
    for (int k = 0; k < 16; ++k)
        if ((pressed >> k) & 1u)
        {
            auto& step = steps[juce::jlimit (0, 3, panel.stepPage.load()) * 16 + k];
            step.trig = step.trig ? 0 : 1;
            if (step.trig)
                step.velocity = juce::jlimit (0.0f, 1.0f, (float) midi.padVelocities[(size_t) k].load() / 1000.0f);
        }
    bank.push();
}
} // namespace tarvo
