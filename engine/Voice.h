#pragma once

#include "engine/ChainTargets.h"
#include "engine/Lfo.h"
#include "engine/MachinePair.h"
#include "engine/VoiceOversampler.h"
#include "engine/chain/DcBlocker.h"
#include "engine/chain/RateReducer.h"
#include "engine/chain/TrackEq.h"
#include "engine/chain/TrackFilter.h"
#include "engine/chain/TransientShaper.h"
#include "engine/chain/Tremolo.h"
#include "machines/TrackParamBinding.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace tarvo
{
namespace seq
{
struct Step;
struct PatternLocks;
} // namespace seq

// One track of the kit: owns the track's machine pairs, runs them at four
// times the host rate, turns hits into machine parameters and renders the
// track chain (filter, drive, modulation, EQ, reductions, envelope, level,
// pan, sends) with its LFO and retrigs.
//
// Threads: the swap thread calls canSwap, requestMachine, withdrawPending and collectRetired;
// prepare and reset run while audio is stopped; everything else is the audio
// thread's and neither locks nor allocates.
class Voice
{
public:
    static constexpr int kMaxVolumeInputs = 16;
    // A tail may end only every kTailGrid samples of the voice's own count since
    // prepare or reset, so it ends on the same sample whatever the segments.
    static constexpr int kTailGrid = 512;
    // Control values (locks, knobs, slides, LFO multipliers) change only every
    // kControlGrid samples of the same count, or at a hit: a fine grid that
    // divides the tail grid, so a slide or an LFO moves the same at any block size.
    static constexpr int kControlGrid = 32;
    // Pairs that fade out at once after swaps closer together than a fade; a
    // swap past them cuts the quietest.
    static constexpr int kFades = 2;
    // A pair is handed over only while nothing is retired; until the swap thread
    // next collects, the voice retires at most its fades and the pair replaced.
    static constexpr int kRetireSlots = kFades + 1;

    Voice();
    ~Voice();

    // Pointers to the track's parameters, copied in by the processor.
    TrackParamBinding binding;

    // --- machine pairs
    void installMachine (std::unique_ptr<MachinePair> pair); // construction only
    // Whether a pair may be handed over: none waits, none is retired, and no block
    // is moving pairs at that moment (then: no, for now). A pair fading out is
    // no obstacle: the next block takes the new pair all the same.
    bool canSwap() const;
    // A pair handed over that the audio thread has not taken yet; a pair it retired.
    bool swapHandedOver() const { return pending.load() != nullptr; }
    bool hasRetired() const;
    // The machine the voice is to play: the one handed over while no block has
    // taken it, else the current one (any thread).
    int machineAsked() const;
    void requestMachine (std::unique_ptr<MachinePair> pair);
    // Takes back the pair handed over if no block has taken it yet (true); a
    // block that took it first keeps it (false).
    bool withdrawPending();
    void collectRetired();
    void beginBlock();

    // --- lifecycle
    void prepare (double sampleRate, int maxBlock);
    int measureLatency();
    void reset();
    bool isActive() const;

    // --- hits
    void trigger (float velocity, const seq::Step* step, int slideSamples, const seq::PatternLocks* locks);
    // A hit in two halves, so that the Kit can put the LFO multipliers on the
    // machine parameters in between (lfoMultiplyMachine): beginHit chooses the
    // instance, takes the slide and chain locks and lets a HOLD LFO on a machine
    // parameter hold the hit's value; false without a playable pair, and then
    // playHit must not follow. playHit sets the machine parameters and plays.
    bool beginHit (const seq::Step* step, int slideSamples, const seq::PatternLocks* locks);
    void playHit (float velocity, const seq::Step* step, const seq::PatternLocks* locks);
    void setTranspose (float semitones) { transpose = semitones; }
    float getTranspose() const { return transpose; }
    void setTempo (double bpm) { tempo = bpm; }
    double getTempo() const { return tempo; }
    // Restarts a note-following neighbour machine on a hit of the track it processes.
    void triggerFollower (float velocity);
    void choke();
    void cutEndless();

    // --- chain
    // Adds n samples into left/right (either null: no pair) and the sends (may be null).
    void render (float* left, float* right, float* delaySend, float* reverbSend, int n);

    // A render in steps, so that the caller can run the same step of several
    // tracks side by side in between: renderMachines fills the machine-rate
    // block, leaving out (when mayDefer and no pair is fading out) the one
    // sounding instance it names as `deferred`; the caller adds that instance's
    // m samples into `buffer`. toHostRate runs the machine-rate chain and brings
    // the block down to the host rate as far as the DC blocker; the caller runs
    // the DC blocker over `host` (getDcBlocker), then writeHost adds the track
    // into its outputs.
    struct MachineRun
    {
        float* buffer = nullptr; // null: the track renders nothing
        Machine* deferred = nullptr;
        float* host = nullptr; // the host-rate block, set by toHostRate
        int n = 0; // host samples
        int m = 0; // machine samples
        bool sounded = false; // an instance rendered into `buffer`
        bool fed = false; // a neighbour machine took its input
        bool controlDue = false; // the run starts where the control values change
    };
    MachineRun renderMachines (int n, bool mayDefer);
    void toHostRate (MachineRun& run);
    dsp::DcBlocker& getDcBlocker() { return dcBlocker; }
    void writeHost (const MachineRun& run, float* left, float* right, float* delaySend, float* reverbSend);
    // The samples up to the next tail check: a caller's segment must not run past it.
    int samplesToTailCheck() const { return kTailGrid - gridPhase; }
    // The samples up to the next control point, and whether a run starts on one.
    int samplesToControlPoint() const { return kControlGrid - gridPhase % kControlGrid; }
    bool atControlPoint() const { return gridPhase % kControlGrid == 0; }
    // Free: nothing moves the control values between hits, so they may change at
    // any run's start; otherwise only on control points and after a hit.
    void setControlFree (bool free) { controlFree = free; }
    // A slide still gliding on a voice that renders.
    bool slideRunning() const { return slideLeft > 0 && slideLength > 0 && isActive(); }
    float computeEnvelope (int n);
    void armRetrig (double samplesPerStep);
    void fireRetrig();
    bool hasRetrigs() const { return retrigLeft > 0; }
    int getRetrigCountdown() const { return retrigCountdown; }
    // Counts the retrig countdown down by `samples`; retriggers when it expires.
    void advanceRetrig (int samples);
    // The Kit's capture buffer while the next track is a neighbour machine, and the
    // previous track's capture buffer while this one is.
    void setNeighbourRouting (float* out, const float* in);
    // Renders the pair's sounding instances; with `deferred` given, the one
    // instance that is not fading out is named there instead of rendered.
    void renderPair (MachinePair& pair, float* buffer, int m, Machine** deferred = nullptr);
    void processNonLinear (float* buffer, int m);

    // --- LFO routing
    void lfoPrepare();
    void lfoClearInputs();
    void lfoAddVolumeInput (const float* run);
    void lfoMultiplyChain (int x, float value);
    void lfoMultiplyMachine (int p, float value);
    void lfoAdvance (float* run, int n, bool always);
    float getLfoValue() const { return lfoValue; }
    // The LFO's multiplier on this very sample (getLfoValue is the one of the last routing).
    float lfoValueNow() const { return lfo.depth > 0.0f ? lfo.output : 1.0f; }
    void lfoClearMachine();
    // True when the LFO moves a track-chain value of some track.
    bool lfoOnChain() const { return lfo.depth > 0.0f && lfoChainDest >= 0; }
    int getLfoTrack() const { return lfoTrack; }
    int getLfoChainDest() const { return lfoChainDest; }
    int getLfoMachineDest() const { return lfoMachineDest; }
    // True when the LFO's settings, as they stand now, hold a value in HOLD mode for a
    // machine parameter of `track` (read before any segment routed them).
    bool lfoHoldsMachineOf (int track) const;
    // True when the LFO targets this very track with a destination other than a
    // machine parameter: it then runs only while the track sounds.
    bool lfoFollowsOwnSound() const { return lfoTrack == trackIndex && lfoMachineDest < 0; }
    void seedLfo (std::uint32_t seed) { lfo.seed (seed); }

    // --- queries
    void setTrackIndex (int t) { trackIndex = t; }
    int getTrackIndex() const { return trackIndex; }
    int getMachineId() const { return machineId.load(); }
    int getTriggerCount() const { return triggerCount.load(); }
    float getPosition() const { return position.load (std::memory_order_relaxed); }
    int getLatency() const { return latency; }
    bool oversampling() const { return oversample; }
    double getHostRate() const { return hostRate; }
    int getMaxBlock() const { return maxBlock; }
    int getActiveInstance() const { return activeInstance; }
    // The instance that took the last hit, or null without a playable pair.
    Machine* activeMachine() const;
    // True when the current pair holds a neighbour-effect machine.
    bool isNeighbour() const;

private:
    using Linear = juce::SmoothedValue<float>;
    using Multiplicative = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative>;

    // A pair replaced while it sounded, fading out over 1 ms from `gain`.
    struct Fade
    {
        std::unique_ptr<MachinePair> pair;
        float gain = 0.0f;
    };

    // The control values the smoothers head for.
    struct Targets
    {
        float driveGain, driveMix, amDepth, amFreq, srr, bit, transient, level, pan, res, cutoff, width;
        float sendDelay, sendReverb;
    };

    Machine* machine (int k) const { return current != nullptr ? current->get (k) : nullptr; }
    bool playable() const { return current != nullptr && current->complete(); }
    bool instanceActive (int k) const;
    bool sounding() const;
    void chooseInstance();
    void fireActive (float hitVelocity);
    void fadeInstances (bool endlessOnly);
    void retire (std::unique_ptr<MachinePair> pair);
    bool fadeUnderway() const;
    void startFade (std::unique_ptr<MachinePair> pair);
    void endFade (Fade& fade);
    void preparePair (MachinePair* pair, double machineRate, int machineBlock);
    void prepareChain (double machineRate);

    // Trigger steps.
    std::uint32_t applyMachineParams (Machine& m, const seq::Step* step, const seq::PatternLocks* locks);
    void applyTransposeAndLfo (Machine& m, const seq::Step* step, const seq::PatternLocks* locks, bool neighbour);
    void startSlide (int slideSamples);
    void captureChainLocks (const seq::Step* step, const seq::PatternLocks* locks);
    void holdLfoAtHit();
    void lfoRoute();
    void lfoConfigure();
    // The machine parameter (or -1), the track-chain destination (or -1) and the
    // target track (-1 for all) that the LFO's settings give now.
    struct LfoAim
    {
        int machineDest = -1, chainDest = -1, track = 0;
    };
    LfoAim lfoAimNow() const;

    // Chain steps.
    float resolveBase (int x);
    float resolve (int x);
    bool muted() const;
    Targets computeTargets();
    void setTargets (const Targets& t);
    void jumpAllSmoothers();
    bool neighbourAwake (int n) const;
    void followKnobs();
    float* machineBlock (int n, bool neighbour);
    void feedNeighbour (int m);
    void renderFades (float* buffer, int m);
    int fadeLength (float gain, int m) const;
    float addFaded (Machine& instance, float* buffer, int m, float gain);
    void updatePosition();
    void updateControls();
    void updateEnvelopeSettings();
    void updateFilterSettings();
    int neighbourWake (int n) const;
    float* downsample (float* buffer, int n);
    void shapeHost (float* host, int n);
    template <bool Steady>
    void shapeSamples (float* host, int n);
    void writeOutput (float* host, float* left, float* right, float* delaySend, float* reverbSend, int n);
    void writeSteady (float* host, float* left, float* right, float* delaySend, float* reverbSend, int n);
    void writeSmoothed (const float* host, float* left, float* right, float* delaySend, float* reverbSend, int n);
    void renderPart (float* left, float* right, float* delaySend, float* reverbSend, int n);
    void followSound (const MachineRun& run);
    void updateTail (bool fed);
    void tuneFilter (int i, int ratio);
    void processSteady (float* buffer, int m, bool eqOn, bool filterOn);

    std::atomic<float> position { -1.0f };
    std::atomic<int> triggerCount { 0 };
    double tempo = 120.0;
    float transpose = 0.0f;
    std::unique_ptr<MachinePair> current;
    std::atomic<MachinePair*> pending { nullptr };
    Fade fades[kFades];
    std::atomic<MachinePair*> retired[kRetireSlots] {};
    // Odd while a block moves pairs between the slots above, which canSwap reads apart.
    std::atomic<std::uint32_t> pairMoves { 0 };
    struct PairMove
    {
        explicit PairMove (std::atomic<std::uint32_t>& c) : count (c) { count.fetch_add (1); }
        ~PairMove() { count.fetch_add (1); }
        std::atomic<std::uint32_t>& count;
    };
    std::atomic<int> machineId { 0 };
    std::atomic<int> pendingId { 0 }; // the index of `pending`, written before it
    int activeInstance = 0;
    bool instanceFading[2] {};
    dsp::Lfo lfo;
    float sendDelay = 0.0f;
    float sendReverb = 0.0f;
    float instanceGain[2] {};
    float fadeStep = 1.0f / 192.0f;
    bool tail = false;
    int gridPhase = 0; // samples since the last tail check
    bool onGrid = false; // the segment ends on a tail check
    int sinceSound = 0; // host samples since the machines' last sample that was not 0
    std::vector<float> hostBuffer, scratch, downBuffer, neighbourBuffer, envBuffer;
    int envState = 0;
    float envLevel = 0.0f;
    float envDepth = 0.0f;
    int holdLeft = 0;
    int envDestination = 0;
    bool envOn = false;
    float envDecay = 1.0f; // the envelope's rates, set with the control values
    float envAttackStep = 1.0f;
    int envHoldSamples = 0;
    int filterType = 0;
    bool filterSteep = false;
    bool controlFree = true;
    bool controlPending = true; // a hit or a reset since the control values last changed
    float* neighbourOut = nullptr;
    const float* neighbourIn = nullptr;
    std::uint32_t neighbourLocked = 0;
    std::unique_ptr<VoiceOversampler> oversampler;
    bool oversample = true;
    int latency = 0;
    int capacity = 0; // host samples one render can take

    dsp::TrackFilter filter;
    dsp::Tremolo tremolo;
    dsp::TrackEq eq;
    dsp::RateReducer rateReducer;
    dsp::DcBlocker dcBlocker;
    dsp::TransientShaper transientShaper;

    std::uint32_t chainLocked = 0;
    float chainLockValue[chain::kCount] {};
    bool jumpSmoothers = false;
    float chainValue[chain::kCount] {};
    float slideFrom[chain::kCount] {};
    bool chainValid = false;
    int slideLeft = 0;
    int slideLength = 0;
    float chainMult[chain::kCount] {};
    const float* volumeInputs[kMaxVolumeInputs] {};
    int volumeInputCount = 0;

    bool retrigArmed = false;
    bool retrigEndless = false;
    int retrigLeft = 0;
    int retrigInterval = 0;
    int retrigCountdown = 0;

    Linear driveGain, driveMix, amDepth;
    Multiplicative amFreq;
    Linear filterRes;
    Multiplicative filterCutoff;
    Linear filterWidth;
    Linear srrAmount, bitAmount, transientAmount, levelGain, panPosition;

    float machineValue[kMaxParams] {};
    float velocity = 0.0f;
    float lfoValue = 1.0f;
    int lfoTrack = 0;
    int lfoChainDest = -1;
    int lfoMachineDest = -1;
    float machineMult[kMaxParams] {};
    int trackIndex = 0;
    double hostRate = 48000.0;
    int maxBlock = 0;
};
} // namespace tarvo
