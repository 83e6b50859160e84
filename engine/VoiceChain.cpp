// The track chain of a voice for one segment: control values from locks,
// knobs, slides and LFO multipliers, the machine buffer with its fades,
// downsampling, the host-rate stages, level, envelope, pan and sends, and the
// tail that keeps a voice rendering after its machines stop.
#include "engine/Voice.h"

#include "engine/chain/BitReducer.h"
#include "machines/ParamLaw.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
// The lowest cutoff the smoother may head for: a multiplicative ramp cannot
// reach 0. Any value below 10 Hz tunes the filter as 10 Hz.
constexpr float kMinCutoff = 1.0f;
constexpr float kSilenceLimit = 1.0e-7f;
constexpr float kQuarterPi = 0.78539816f;

float decibelGain (float db, float floorDb)
{
    return db <= floorDb ? 0.0f : std::pow (10.0f, db / 20.0f);
}

void fillZero (float* p, int n)
{
    std::fill (p, p + n, 0.0f);
}
} // namespace

// ---------------------------------------------------------------------------- control values

float Voice::resolveBase (int x)
{
    const int i = x - chain::kFirst;
    float v = ((chainLocked >> i) & 1u) != 0 ? chainLockValue[i] : chain::rawValue (binding, x);
    if (! std::isfinite (v))
        v = chainValid ? chainValue[i] : 0.0f;
    if (slideLeft > 0 && slideLength > 0)
        v += (slideFrom[i] - v) * static_cast<float> (slideLeft) / static_cast<float> (slideLength);
    chainValue[i] = v;
    return v;
}

float Voice::resolve (int x)
{
    const float v = resolveBase (x);
    const float mult = chainMult[x - chain::kFirst];
    return mult != 1.0f ? v * mult : v;
}

bool Voice::muted() const
{
    if (chain::valueOf (binding.mute) > 0.5f)
        return true;
    const std::uint32_t solo = binding.soloMask != nullptr ? binding.soloMask->load (std::memory_order_relaxed) : 0u;
    return solo != 0u && ((solo >> trackIndex) & 1u) == 0u;
}

Voice::Targets Voice::computeTargets()
{
    using namespace chain;
    Targets t {};
    const float drv = resolve (kDrive);
    t.driveGain = decibelGain (drv, -100.0f);
    t.driveMix = std::clamp (drv / 3.0f, 0.0f, 1.0f);
    t.amDepth = resolve (kAmd) / 100.0f;
    t.amFreq = std::max (resolve (kAmf), 0.1f);
    t.srr = resolve (kSrr) / 100.0f;
    t.bit = resolve (kBit) / 100.0f;
    t.transient = resolve (kTrns) / 100.0f;
    const float levelDb = resolve (kLevel) + resolve (kVol);
    t.level = muted() ? 0.0f : decibelGain (levelDb, -60.0f);
    const bool fx = switchOn (binding.fxOn);
    t.sendDelay = fx ? resolve (kDel) / 100.0f : 0.0f;
    t.sendReverb = fx ? resolve (kRev) / 100.0f : 0.0f;
    t.pan = resolve (kPan);
    t.res = resolve (kRes);
    t.cutoff = std::max (resolve (kCutoff), kMinCutoff);
    t.width = std::clamp (resolve (kFltw) / 100.0f, 0.0f, 1.0f);
    return t;
}

void Voice::setTargets (const Targets& t)
{
    driveGain.setTargetValue (t.driveGain);
    driveMix.setTargetValue (t.driveMix);
    amDepth.setTargetValue (t.amDepth);
    amFreq.setTargetValue (t.amFreq);
    srrAmount.setTargetValue (t.srr);
    bitAmount.setTargetValue (t.bit);
    transientAmount.setTargetValue (t.transient);
    levelGain.setTargetValue (t.level);
    sendDelay = t.sendDelay;
    sendReverb = t.sendReverb;
    panPosition.setTargetValue (t.pan);
    filterRes.setTargetValue (t.res);
    filterCutoff.setTargetValue (t.cutoff);
    filterWidth.setTargetValue (t.width);
}

void Voice::jumpAllSmoothers()
{
    for (auto* s : { &driveGain, &driveMix, &amDepth, &filterRes, &filterWidth, &srrAmount, &bitAmount,
                     &transientAmount, &levelGain, &panPosition })
        s->setCurrentAndTargetValue (s->getTargetValue());
    for (auto* s : { &amFreq, &filterCutoff })
        s->setCurrentAndTargetValue (s->getTargetValue());
}

// Every control value of the chain from its lock, knob, slide and LFO multiplier.
void Voice::updateControls()
{
    setTargets (computeTargets());
    if (jumpSmoothers)
    {
        jumpAllSmoothers();
        jumpSmoothers = false;
    }
    updateEnvelopeSettings();
    updateFilterSettings();
    controlPending = false;
}

// ---------------------------------------------------------------------------- machine buffer

float* Voice::machineBlock (int n, bool neighbour)
{
    if (oversampler == nullptr)
    {
        fillZero (hostBuffer.data(), n);
        if (neighbour)
            std::copy (neighbourIn, neighbourIn + n, neighbourBuffer.data());
        return hostBuffer.data();
    }

    if (! neighbour)
        return oversampler->upSilence (n);

    float* block = oversampler->up (neighbourIn, n);
    std::copy (block, block + 4 * n, neighbourBuffer.data());
    fillZero (block, 4 * n);
    return block;
}

// An idle neighbour machine with a silent input, nothing left in the upsampler
// and no envelope running would render silence: it is left asleep.
bool Voice::neighbourAwake (int n) const
{
    if (instanceActive (0) || instanceActive (1) || (envOn && envState != 0))
        return true;
    if (oversampler != nullptr && ! oversampler->flushed())
        return true;
    return std::any_of (neighbourIn, neighbourIn + n, [] (float x) { return x != 0.0f; });
}

// The samples of the next n that a sleeping neighbour machine sleeps through:
// it wakes on the first input sample that is not 0, whatever the runs. 0 while
// it is awake or the track holds no neighbour machine.
int Voice::neighbourWake (int n) const
{
    if (neighbourIn == nullptr || ! playable() || ! isNeighbour() || isActive() || n < 1)
        return 0;
    if (neighbourAwake (0))
        return 0;
    return static_cast<int> (std::find_if (neighbourIn, neighbourIn + n, [] (float x) { return x != 0.0f; }) - neighbourIn);
}

void Voice::followKnobs()
{
    for (int p = 0; p < kMaxParams; ++p)
    {
        if (((neighbourLocked >> p) & 1u) != 0 || binding.machineParams[p] == nullptr)
            continue;
        const float v = chain::valueOf (binding.machineParams[p]);
        machine (0)->setParam (p, v);
        machine (1)->setParam (p, v);
    }
}

void Voice::feedNeighbour (int m)
{
    machine (activeInstance)->setInput (neighbourBuffer.data(), m);
}

// The samples a fade from `gain` still sounds within m: the fade's own steps,
// so the count is exact.
int Voice::fadeLength (float gain, int m) const
{
    int length = 0;
    while (length < m)
    {
        ++length;
        gain -= fadeStep;
        if (gain <= 0.0f)
            break;
    }
    return length;
}

// An instance fading out renders only the samples its fade still sounds.
float Voice::addFaded (Machine& instance, float* buffer, int m, float gain)
{
    const int length = fadeLength (gain, m);
    fillZero (scratch.data(), length);
    instance.process (scratch.data(), length);
    for (int i = 0; i < length; ++i)
    {
        buffer[i] += gain * scratch[(size_t) i];
        gain -= fadeStep;
        if (gain <= 0.0f)
        {
            instance.reset();
            return 0.0f;
        }
    }
    return gain;
}

// Each replaced pair fades out over 1 ms, and is retired once its fade ends.
void Voice::renderFades (float* buffer, int m)
{
    for (auto& fade : fades)
    {
        if (fade.pair == nullptr)
            continue;
        float gain = fade.gain;
        bool stillActive = false;
        for (auto& instance : fade.pair->machines)
            if (instance != nullptr && instance->isActive())
            {
                gain = addFaded (*instance, buffer, m, fade.gain);
                stillActive = stillActive || instance->isActive();
            }
        fade.gain = gain;

        if (stillActive && fade.gain > 0.0f)
            continue;
        const PairMove move (pairMoves);
        endFade (fade);
    }
}

void Voice::renderPair (MachinePair& pair, float* buffer, int m, Machine** deferred)
{
    for (int k = 0; k < 2; ++k)
    {
        Machine* instance = pair.get (k);
        if (instance == nullptr || ! instance->isActive())
            continue;

        if (! instanceFading[k])
        {
            if (deferred != nullptr && *deferred == nullptr)
                *deferred = instance;
            else
                instance->process (buffer, m);
            continue;
        }

        instanceGain[k] = addFaded (*instance, buffer, m, instanceGain[k]);
        if (instanceGain[k] <= 0.0f)
            instanceFading[k] = false;
    }
}

void Voice::updatePosition()
{
    float pos = instanceActive (0) ? std::max (-1.0f, machine (0)->playPosition()) : -1.0f;
    if (instanceActive (1))
        pos = std::max (pos, machine (1)->playPosition());
    position.store (pos, std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------- envelope and retrigs

float Voice::computeEnvelope (int n)
{
    const int count = std::min (n, static_cast<int> (envBuffer.size()));
    for (int i = 0; i < count; ++i)
    {
        if (envState == 1)
        {
            envLevel += envAttackStep;
            if (envLevel >= 1.0f)
            {
                envLevel = 1.0f;
                holdLeft = envHoldSamples;
                envState = 2;
            }
        }
        else if (envState == 2)
        {
            if (holdLeft <= 1)
                envState = 3;
            holdLeft -= 1;
        }
        else if (envState == 3)
        {
            envLevel *= envDecay;
            if (envLevel < 1.0e-5f)
            {
                envLevel = 0.0f;
                envState = 0;
            }
        }
        envBuffer[(size_t) i] = envLevel;
    }
    return envDecay;
}

void Voice::updateEnvelopeSettings()
{
    using namespace chain;
    envDepth = resolve (kEnvp) / 100.0f;
    envOn = envDepth != 0.0f;
    if (! envOn)
        return;
    envDestination = binding.envt != nullptr ? std::clamp (static_cast<int> (std::lround (valueOf (binding.envt))), 0, 2) : 0;

    const float attackMs = resolve (kEnva);
    const float holdMs = resolve (kEnvh);
    const float decayMs = resolve (kEnvd);
    envDecay = static_cast<float> (std::exp (-6.9077554 / (std::max (decayMs * 0.001, 0.001) * hostRate)));
    envAttackStep = static_cast<float> (1.0 / (std::max (attackMs * 0.001, 0.0001) * hostRate));
    envHoldSamples = static_cast<int> (hostRate * (holdMs * 0.001));
}

void Voice::armRetrig (double samplesPerStep)
{
    if (! retrigArmed)
        return;
    retrigArmed = false;
    retrigLeft = 0;
    if (binding.rtrg == nullptr || binding.rtim == nullptr)
        return;

    float r = resolveBase (chain::kRtrg);
    const float countMult = chainMult[chain::kRtrg - chain::kFirst];
    if (countMult != 1.0f && r < 16.5f)
        r += (16.0f - std::min (r, 16.0f)) * (1.0f - countMult);

    float t = resolveBase (chain::kRtim);
    const float timeMult = chainMult[chain::kRtim - chain::kFirst];
    if (timeMult != 1.0f)
        t *= timeMult;
    const int k = static_cast<int> (std::clamp (std::lround (t), 0L, 16L));

    if (r < 0.5f)
        return;
    const int interval = static_cast<int> (kStepDivisions[k] * samplesPerStep + 0.5);
    if (interval <= 0)
        return;

    retrigEndless = r >= 16.5f;
    retrigLeft = retrigEndless ? 1 : static_cast<int> (std::lround (r));
    retrigInterval = retrigCountdown = interval;
}

void Voice::advanceRetrig (int samples)
{
    retrigCountdown -= samples;
    if (retrigCountdown > 0)
        return;

    fireRetrig();
    if (! retrigEndless)
        retrigLeft -= 1;
    retrigCountdown = retrigInterval;
}

// ---------------------------------------------------------------------------- render

void Voice::setNeighbourRouting (float* out, const float* in)
{
    neighbourOut = out;
    neighbourIn = in;
}

float* Voice::downsample (float* buffer, int n)
{
    if (oversampler == nullptr)
        return buffer;

    oversampler->down (downBuffer.data(), n);
    return downBuffer.data();
}

void Voice::shapeHost (float* host, int n)
{
    if (bitAmount.isSmoothing() || transientAmount.isSmoothing() || srrAmount.isSmoothing())
    {
        shapeSamples<false> (host, n);
        return;
    }
    // At rest at zero, each of these stages passes its input.
    if (bitAmount.getTargetValue() <= 0.0f && transientAmount.getTargetValue() == 0.0f && srrAmount.getTargetValue() <= 0.0f)
        return;
    shapeSamples<true> (host, n);
}

// Steady: no smoother moves, so their values hold for the block.
template <bool Steady>
void Voice::shapeSamples (float* host, int n)
{
    auto next = [] (auto& smoother) { return Steady ? smoother.getTargetValue() : smoother.getNextValue(); };
    for (int i = 0; i < n; ++i)
    {
        float x = dsp::bitReduce (host[i], next (bitAmount));
        x = transientShaper.process (x, next (transientAmount));
        host[i] = rateReducer.process (x, next (srrAmount));
    }
}

void Voice::writeOutput (float* host, float* left, float* right, float* delaySend, float* reverbSend, int n)
{
    if (levelGain.isSmoothing() || panPosition.isSmoothing())
        writeSmoothed (host, left, right, delaySend, reverbSend, n);
    else
        writeSteady (host, left, right, delaySend, reverbSend, n);
}

// Level, LFO and envelope gains and the pan's gains hold for the block: each
// step runs over the whole block, in place, in loops the compiler vectorises.
void Voice::writeSteady (float* out, float* left, float* right, float* delaySend, float* reverbSend, int n)
{
    const float level = levelGain.getTargetValue();
    if (volumeInputCount == 0)
    {
        for (int i = 0; i < n; ++i)
            out[i] *= level;
    }
    else
    {
        float* lfoGain = scratch.data();
        std::copy (volumeInputs[0], volumeInputs[0] + n, lfoGain);
        for (int k = 1; k < volumeInputCount; ++k)
            for (int i = 0; i < n; ++i)
                lfoGain[i] *= volumeInputs[k][i];
        for (int i = 0; i < n; ++i)
            out[i] = lfoGain[i] * out[i] * level;
    }

    if (envOn && envDestination == 0)
    {
        const float d = envDepth;
        const float* e = envBuffer.data();
        if (d > 0.0f)
            for (int i = 0; i < n; ++i)
                out[i] *= e[i] * d + 1.0f - d;
        else
            for (int i = 0; i < n; ++i)
                out[i] *= d * e[i] + 1.0f;
    }

    if (neighbourOut != nullptr)
    {
        for (int i = 0; i < n; ++i)
            neighbourOut[i] += out[i];
        return;
    }

    // Without an output pair (the host gave none) the track still runs and feeds the sends.
    if (left != nullptr && right != nullptr)
    {
        const float theta = (panPosition.getTargetValue() + 1.0f) * kQuarterPi;
        const float toLeft = std::cos (theta);
        const float toRight = std::sin (theta);
        for (int i = 0; i < n; ++i)
            left[i] += toLeft * out[i];
        for (int i = 0; i < n; ++i)
            right[i] += toRight * out[i];
    }
    if (delaySend != nullptr)
        for (int i = 0; i < n; ++i)
            delaySend[i] += sendDelay * out[i];
    if (reverbSend != nullptr)
        for (int i = 0; i < n; ++i)
            reverbSend[i] += sendReverb * out[i];
}

void Voice::writeSmoothed (const float* host, float* left, float* right, float* delaySend, float* reverbSend, int n)
{
    const bool toPair = left != nullptr && right != nullptr;
    const bool envOnVolume = envOn && envDestination == 0;
    const float d = envDepth;

    for (int i = 0; i < n; ++i)
    {
        float lfoGain = 1.0f;
        for (int k = 0; k < volumeInputCount; ++k)
            lfoGain *= volumeInputs[k][i];

        float out = lfoGain * host[i] * levelGain.getNextValue();
        if (envOnVolume)
        {
            const float e = envBuffer[(size_t) i];
            out *= d > 0.0f ? e * d + 1.0f - d : d * e + 1.0f;
        }

        const float pan = panPosition.getNextValue();
        if (neighbourOut != nullptr)
        {
            neighbourOut[i] += out;
            continue;
        }

        if (toPair)
        {
            const float theta = (pan + 1.0f) * kQuarterPi;
            left[i] += std::cos (theta) * out;
            right[i] += std::sin (theta) * out;
        }
        if (delaySend != nullptr)
            delaySend[i] += sendDelay * out;
        if (reverbSend != nullptr)
            reverbSend[i] += sendReverb * out;
    }
}

// Counts the host samples since the last one the machines sounded in (their
// output, not 0), from the run itself: the same count at any segment boundaries.
void Voice::followSound (const MachineRun& run)
{
    const int factor = run.m / std::max (run.n, 1);
    int last = -1;
    if (run.sounded)
        for (int i = run.m - 1; i >= 0 && last < 0; --i)
            if (run.buffer[i] != 0.0f)
                last = i / factor;
    sinceSound = last >= 0 ? run.n - 1 - last : std::min (sinceSound + run.n, latency + 8);
}

// The tail ends only on a tail check, once the machines have stopped and
// their last sound has come through the oversampler, and the filter and the
// DC blocker have settled: the same sample at any segment boundaries. A
// neighbour machine's input keeps the tail as its own sound does.
void Voice::updateTail (bool fed)
{
    const bool machinesSound = instanceActive (0) || instanceActive (1) || fadeUnderway();
    tail = tail || machinesSound || fed; // a neighbour machine that took input sleeps only on a check
    if (! onGrid || machinesSound || sinceSound < latency + 8)
        return;
    if (! filter.settled (kSilenceLimit) || std::abs (dcBlocker.y1) > kSilenceLimit)
        return;

    tail = false;
    filter.clear();
    dcBlocker.reset();
}

void Voice::render (float* left, float* right, float* delaySend, float* reverbSend, int n)
{
    auto at = [] (float* p, int offset) { return p != nullptr ? p + offset : nullptr; };
    float* const out = neighbourOut;
    const float* const in = neighbourIn;
    for (int done = 0; done < n;)
    {
        neighbourOut = at (out, done);
        neighbourIn = in != nullptr ? in + done : nullptr;
        int len = std::min (n - done, samplesToTailCheck());
        const int asleep = neighbourWake (len);
        if (asleep > 0)
            len = asleep;
        renderPart (at (left, done), at (right, done), at (delaySend, done), at (reverbSend, done), len);
        done += len;
    }
    neighbourOut = out;
    neighbourIn = in;
}

void Voice::renderPart (float* left, float* right, float* delaySend, float* reverbSend, int n)
{
    MachineRun run = renderMachines (n, false);
    toHostRate (run);
    if (run.host == nullptr)
        return;
    dcBlocker.run (run.host, run.n);
    writeHost (run, left, right, delaySend, reverbSend);
}

Voice::MachineRun Voice::renderMachines (int n, bool mayDefer)
{
    n = std::min (n, capacity);
    const bool controlDue = controlFree || controlPending || atControlPoint();
    gridPhase += std::max (n, 0);
    onGrid = gridPhase == kTailGrid; // a run past a check (a caller that did not split) skips it
    gridPhase %= kTailGrid;
    const bool neighbourTrack = neighbourIn != nullptr && isNeighbour() && playable();
    if (neighbourTrack)
        followKnobs(); // an effect follows its knobs, asleep or not
    const bool neighbour = neighbourTrack && neighbourAwake (n);
    const bool active = tail || instanceActive (0) || instanceActive (1) || fadeUnderway() || neighbour;
    if (n < 1 || ! active || ! playable())
    {
        position.store (-1.0f, std::memory_order_relaxed);
        return {};
    }

    MachineRun run;
    run.n = n;
    run.m = oversampler != nullptr ? 4 * n : n;
    run.controlDue = controlDue;
    run.fed = neighbour;
    run.buffer = machineBlock (n, neighbour);
    if (neighbour)
        feedNeighbour (run.m);
    // Two instances alone sum alike in either order: only then may one wait.
    const bool defer = mayDefer && ! neighbour && ! fadeUnderway();
    run.sounded = fadeUnderway() || instanceActive (0) || instanceActive (1);
    renderFades (run.buffer, run.m);
    renderPair (*current, run.buffer, run.m, defer ? &run.deferred : nullptr);
    return run;
}

void Voice::toHostRate (MachineRun& run)
{
    if (run.buffer == nullptr)
        return;
    const int n = run.n;
    followSound (run);
    updatePosition();

    if (run.controlDue)
        updateControls();
    chainValid = true;
    if (slideLeft > 0)
        slideLeft = std::max (slideLeft - n, 0);

    if (envOn)
        computeEnvelope (n);
    processNonLinear (run.buffer, run.m);
    run.host = downsample (run.buffer, n);
    shapeHost (run.host, n);
}

void Voice::writeHost (const MachineRun& run, float* left, float* right, float* delaySend, float* reverbSend)
{
    if (run.host == nullptr)
        return;
    writeOutput (run.host, left, right, delaySend, reverbSend, run.n);
    updateTail (run.fed);
}
} // namespace tarvo
