#pragma once

#include "machines/Machine.h"
#include "machines/SampleData.h"

#include <array>

namespace tarvo
{
// The sample players: the track's sample (or a bank slot's) played once or looped, with
// hold, decay, bit reduction, start and end points and retrigs; an 80 ms sine without one.
class RmBase : public Machine
{
public:
    static constexpr int kBankSlots = 48;
    using Bank = std::array<SampleRef, kBankSlots>;

    // The eight specs of a variant: looping ranges and laws, and "slot" in place of "bits".
    static ParamLayout layoutFor (bool loop, bool bank);

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;
    bool isActive() const override { return active; }
    ParamLayout params() const override { return layoutFor (loopFlag, bankFlag); }
    void setParam (int index, float value) override { parameters.set (index, value); }
    void setTempo (double bpm) override;
    void setScale (int scaleIndex, int keyIndex) override;
    bool isEndless() const override;
    float playPosition() const override;

    // Gives the machine the track's sample (also the one to play) and the bank; off the
    // audio thread, before the machine reaches a voice.
    void setSamples (SampleRef trackSample, const Bank& bankSamples);

protected:
    RmBase (bool loop, bool bank);

private:
    float semitones() const;
    int samplesOf (double steps) const;
    void chooseSample();
    void startDecay();
    void startRetrigs();
    void startPoints();
    bool hasFrames() const { return playing != nullptr && ! playing->frames.empty(); }
    void processSample (float* out, int n);
    void processSine (float* out, int n);
    void restart();
    float frameValue() const;

    bool loopFlag;
    bool bankFlag;
    SampleRef track;
    Bank bank;
    int scale = 0;
    int key = 0;
    const SampleData* playing = nullptr;
    ParamValues parameters;
    double sampleRate = 48000.0;
    bool active = false;
    float velocity = 0.0f;
    float envelope = 0.0f;
    float decayFactor = 0.0f;
    float ratio = 1.0f;
    float quantisation = 0.0f;
    int bits = 16;
    int holdCounter = 0;
    int holdLength = 0;
    int retrigsRemaining = 0;
    int retrigInterval = 0;
    int retrigCounter = 0;
    double tempo = 120.0;
    bool decayInfinite = false;
    bool endlessRetrigs = false;
    double position = 0.0;
    double start = 0.0;
    double end = 1.0;
    float sinePhase = 0.0f;
    float sineDecay = 0.0f;
    int sineRemaining = 0;
};

class RmPlay final : public RmBase
{
public:
    RmPlay() : RmBase (false, false) {}
};

class RmLoop final : public RmBase
{
public:
    RmLoop() : RmBase (true, false) {}
};

class RmBank final : public RmBase
{
public:
    RmBank() : RmBase (false, true) {}
};
} // namespace tarvo
