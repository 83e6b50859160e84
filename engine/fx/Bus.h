#pragma once

#include "engine/fx/Filters.h"
#include "engine/fx/DelayLines.h"
#include "engine/fx/Settings.h"

// The master section of the main output pair: a cross-fed stereo echo, a room
// reverb, a three-band equaliser and a stereo-linked compressor. prepare
// allocates; apply and process run on the audio thread and allocate nothing.
namespace tarvo::fx
{
class Bus
{
public:
    static constexpr int kCombs = 4;
    static constexpr int kAllPasses = 2;
    static constexpr int kFilterCount = 9;

    Bus() = default;

    void prepare (double sampleRate);
    void reset();

    // The settings rounded to their steps; a NaN becomes 0.
    static Settings roundedToSteps (const Settings& r);

    // Rounds and stores the settings and derives every coefficient; once per
    // block, before process.
    void apply (const Settings& r);

    // Echo length in samples, set by the caller before each process.
    void setEchoLength (int samples) { echoLength = samples; }

    // Adds the echo and room returns of the two mono sends into the main pair,
    // then applies the equaliser and the compressor to it, in place.
    void process (const float* echoSend, const float* roomSend, float* left, float* right, int n);

    double getSampleRate() const { return sampleRate; }
    int getEchoLength() const { return echoLength; }
    const Settings& current() const { return settings; }
    float echoFeedback() const { return feedback; }
    float combFeedback (int side, int k) const { return combs[side][k].feedback; }
    float combDamping (int side, int k) const { return combs[side][k].damping; }
    float gateGain() const { return gate.gain; }

private:
    struct Gate
    {
        bool on = false;
        int hold = 0;
        int quiet = 0;
        float envelope = 0.0f;
        float gain = 1.0f;

        float tick (float x);
    };

    struct Compressor
    {
        bool on = false;
        float attack = 0.0f, release = 0.0f;
        float makeUp = 1.0f, wet = 1.0f;
        float envelope = 0.0f;
    };

    enum Filter
    {
        echoHpB,
        echoHpA,
        echoLpB,
        echoLpA,
        roomHpL,
        roomHpR,
        roomLpL,
        roomLpR,
        detectorHp,
        kFilters = kFilterCount
    };

    enum Section
    {
        lowL,
        lowR,
        highL,
        highR,
        peakL,
        peakR,
        kSections
    };

    struct EchoReads
    {
        float a, b;
    };

    // The first of n samples sent to the echo or the room, n without one.
    static int firstSent (const float* echoSend, const float* roomSend, int n);
    // The echo and room returns of a block.
    void renderReturns (const float* echoSend, const float* roomSend, float* left, float* right, int n);
    // Counts the samples in a row with silent sends and returns; once longer
    // than `longest`, a pass through the lines, clears the returns' state and lets them sleep.
    void followQuiet (bool quiet, int longest);
    void clearReturns();
    int longestPass() const;

    EchoReads readEcho();
    void writeEcho (EchoReads reads, float send);
    void room (float x, float& outL, float& outR);
    void equalise (float* left, float* right, int n);
    void compress (float* left, float* right, int n);
    float compressorGain (float left, float right);
    void applyFilters (const Settings& s);
    void applyRoom (const Settings& s);
    void setCombs (float decay, float damping);
    void applyEqualiser (const Settings& s);
    void applyCompressor (const Settings& s);
    void applyEcho (const Settings& s);

    double sampleRate = 48000.0;
    int echoLength = 12000;
    Settings settings;

    RingBuffer lineA, lineB, preDelay;
    Comb combs[2][kCombs];
    AllPass allPasses[2][kAllPasses];
    OnePole filters[kFilters];
    Biquad sections[kSections];

    bool modOn = false;
    float modPhase = 0.0f, modIncrement = 0.0f, modDepth = 0.0f;

    float feedback = 0.38f;
    float echoReturn = 0.7f;
    float roomReturn = 0.55f;
    float echoIntoRoom = 0.0f;

    bool preDelayOn = false;
    int preDelayLength = 1;

    Gate gate;

    float combDecay = -1.0f, combDampingSet = -1.0f;

    Compressor comp;

    // Asleep, the returns are skipped: their state is zero and so are the sends.
    bool returnsAsleep = false;
    int quietSamples = 0;
};
} // namespace tarvo::fx
