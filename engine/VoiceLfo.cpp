// The voice's side of the track LFO: its routing and settings for a segment,
// the multipliers and volume inputs other LFOs put on this voice, and the run
// of the oscillator.
#include "engine/Voice.h"

#include "machines/ParamIds.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr int kDestinations = ParamIds::kLockTargets;
constexpr int kFirstMachineDest = 24;
constexpr int kVolTarget = 19;
constexpr int kAllTracks = 17;

// trunc of a choice value, or `fallback` without a pointer or outside 0..count-1.
int choiceOf (const std::atomic<float>* p, int count, int fallback)
{
    if (p == nullptr)
        return fallback;
    const float v = chain::valueOf (p);
    if (! (v >= 0.0f && v < static_cast<float> (count)))
        return fallback;
    return static_cast<int> (v);
}
} // namespace

void Voice::lfoPrepare()
{
    lfoRoute();
    if (lfoFollowsOwnSound() && ! sounding())
        return;
    lfoConfigure();
}

Voice::LfoAim Voice::lfoAimNow() const
{
    int d = 0;
    if (binding.lfop != nullptr)
    {
        const float v = chain::valueOf (binding.lfop);
        d = std::isfinite (v) ? static_cast<int> (std::clamp (v, 0.0f, static_cast<float> (kDestinations - 1))) : 0;
    }
    LfoAim aim;
    const int target = ParamIds::lockTargetOfDestination (d);
    aim.machineDest = d >= kFirstMachineDest && d < kFirstMachineDest + kMaxParams ? d - kFirstMachineDest : -1;
    aim.chainDest = aim.machineDest >= 0 || target == kVolTarget ? -1 : target - chain::kFirst;
    const int t = choiceOf (binding.lfot, kAllTracks + 1, 0);
    aim.track = t == kAllTracks ? -1 : (t >= 1 ? t - 1 : trackIndex);
    return aim;
}

bool Voice::lfoHoldsMachineOf (int track) const
{
    if (choiceOf (binding.lfou, 3, dsp::Lfo::kFree) != dsp::Lfo::kHold)
        return false;
    const LfoAim aim = lfoAimNow();
    return aim.machineDest >= 0 && (aim.track < 0 || aim.track == track);
}

// The destination, the target track and the value published for the segment.
void Voice::lfoRoute()
{
    const LfoAim aim = lfoAimNow();
    lfoMachineDest = aim.machineDest;
    lfoChainDest = aim.chainDest;
    lfoTrack = aim.track;
    lfoValue = lfo.depth > 0.0f ? lfo.output : 1.0f;
}

// Speed, depth and mix resolved like chain values, the shapes and the mode.
void Voice::lfoConfigure()
{
    const float speed = resolve (chain::kLfos);
    const float depth = chain::switchOn (binding.lfoOn) ? resolve (chain::kLfod) : 0.0f;
    const float mix = resolve (chain::kLfom);
    const int shape2 = binding.lfo2 != nullptr ? ParamIds::lfoShape2Id (choiceOf (binding.lfo2, ParamIds::kLfoShapes, -1))
                                                : dsp::Lfo::kSqr;
    lfo.configure (speed, depth, mix, choiceOf (binding.lfo1, ParamIds::kLfoShapes, dsp::Lfo::kTri), shape2,
                   choiceOf (binding.lfou, 3, dsp::Lfo::kFree));
}

void Voice::lfoClearInputs()
{
    std::fill (std::begin (chainMult), std::end (chainMult), 1.0f);
    lfoClearMachine();
    volumeInputCount = 0;
}

void Voice::lfoClearMachine()
{
    std::fill (std::begin (machineMult), std::end (machineMult), 1.0f);
}

void Voice::lfoAddVolumeInput (const float* run)
{
    if (volumeInputCount < kMaxVolumeInputs)
        volumeInputs[volumeInputCount++] = run;
}

void Voice::lfoMultiplyChain (int x, float value)
{
    if (x >= 0 && x < chain::kCount && value != 1.0f)
        chainMult[x] *= value;
}

void Voice::lfoMultiplyMachine (int p, float value)
{
    if (p >= 0 && p < kMaxParams && value != 1.0f)
        machineMult[p] *= value;
}

void Voice::lfoAdvance (float* run, int n, bool always)
{
    if (n < 1 || ! (always || sounding()))
        return;
    if (lfo.depth <= 0.0f) // next() would give 1 each time and change nothing
    {
        std::fill (run, run + n, 1.0f);
        return;
    }
    for (int i = 0; i < n; ++i)
        run[i] = lfo.next();
}
} // namespace tarvo
