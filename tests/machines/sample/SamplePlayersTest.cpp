// The sample players: the 80 ms sine without a sample, playback direction and loops,
// retrigs, hold and decay, bit reduction, bank slots and pitch snapping.
#include "machines/sample/RmBase.h"
#include "tests/machines/MachineRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace tarvo;
using tarvo::test::zeroCrossingFrequency;
using tarvo::test::playNote;
using tarvo::test::setParams;

namespace
{
// The order is the parameter index, and setParams lists fill it from the front. Fourth depends on
// the machine: bit reduction for RmPlay, bank slot for RmBank.
enum Param { Pitch, Decay, Hold, Fourth, Start, End, Retrig, RetrigTime };

constexpr float kInf = 1.0f;          // "decay" at its top: no decay
// Output factor at full velocity: a frame of 0.5 comes out as 0.45.
constexpr float kGain = 0.9f;

// Frames i/(n - 1): the value read tells the position.
SampleRef ramp (int n, double rate, int rootNote = -1)
{
    std::vector<float> frames ((size_t) n);
    for (int i = 0; i < n; ++i)
        frames[(size_t) i] = (float) i / (float) (n - 1);
    return makeSample (std::move (frames), rate, "ramp", rootNote);
}

// The default rate equals the player rate in most tests, so one output sample reads one frame.
SampleRef constant (int n, float value, double rate = 192000.0)
{
    return makeSample (std::vector<float> ((size_t) n, value), rate);
}

template <typename M>
std::unique_ptr<M> player (double rate, SampleRef sample = {}, const RmBase::Bank& bank = {})
{
    auto m = std::make_unique<M>();
    m->setSamples (std::move (sample), bank);
    m->prepare (rate, 512);
    return m;
}

// Semitones as the normalised "pitch" value (-24..24).
float pitchOf (float semitones) { return 0.5f + semitones / 48.0f; }
} // namespace

TEST (SamplePlayers, WithoutASampleTheyPlayAnEightyMillisecondSine)
{
    struct Case
    {
        float semitones;
        int scale, key;
        double hertz;
    };
    // Snapping works on the note, root plus semitones: 48 + 1 = 49 goes down to 48, which is 0
    // semitones and 440 Hz, while 48 + 6 = 54 goes down to 53, which is 5 semitones and about
    // 587.3 Hz.
    const Case kCases[] = {
        { 0.0f, 0, 0, 440.0 },
        { 12.0f, 0, 0, 880.0 },
        { 1.0f, 0, 0, 440.0 * std::exp2 (1.0 / 12.0) },
        { 1.0f, 2, 0, 440.0 },                          // C# snaps down to C in C major (root 48)
        { 6.0f, 8, 0, 440.0 * std::exp2 (5.0 / 12.0) }, // F# snaps down to F in C minor pentatonic
    };
    constexpr double kRate = 192000.0;
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.hertz);
        auto m = player<RmPlay> (kRate);
        m->setParam (Pitch, pitchOf (c.semitones));
        m->setParam (Hold, 1.0f); // hold, decay and retrigs do not touch the sine
        m->setParam (Retrig, 1.0f);
        m->setScale (c.scale, c.key);
        const auto note = playNote (*m, 1.0f, 100000);
        ASSERT_TRUE (note.ended);
        // 0.08 x 192000 = 15360 samples, whatever the pitch.
        EXPECT_EQ (note.samples.size(), (size_t) (0.08 * kRate));
        EXPECT_NEAR (zeroCrossingFrequency (note.samples, kRate), c.hertz, c.hertz * 1e-3);
        EXPECT_EQ (m->playPosition(), -1.0f);
    }
}

TEST (SamplePlayers, StartAboveEndPlaysBackwardsAndALoopWrapsToItsUpperEnd)
{
    constexpr double kRate = 48000.0;
    const auto sample = ramp (101, kRate);

    auto once = player<RmPlay> (kRate, sample);
    // Pitch centred, no decay, no hold, then start at 1 and end at 0, so playback runs from the
    // last frame to the first.
    setParams (*once, { 0.5f, kInf, 0.0f, 0.0f, 1.0f, 0.0f });
    const auto note = playNote (*once, 1.0f, 1000);
    ASSERT_TRUE (note.ended);
    ASSERT_EQ (note.samples.size(), 102u); // 101 frames, then the sample that finds the end
    for (int k = 0; k <= 100; ++k)
        ASSERT_FLOAT_EQ (note.samples[(size_t) k], kGain * (float) (100 - k) / 100.0f) << k;

    auto loop = player<RmLoop> (kRate, sample);
    setParams (*loop, { 0.5f, kInf, 0.0f, 0.0f, 1.0f, 0.0f });
    const auto looped = playNote (*loop, 1.0f, 1000);
    EXPECT_FALSE (looped.ended);
    // Frames 100 down to 0 take samples 0 to 100, and sample 101 is back at the top. Unlike the
    // single pass, the wrap costs no extra sample, so the next one comes at 2 x 101 = 202.
    EXPECT_FLOAT_EQ (looped.samples[101], kGain);
    EXPECT_FLOAT_EQ (looped.samples[202], kGain);
    EXPECT_TRUE (loop->isEndless()) << "a loop with its decay at INF never ends";
    EXPECT_FALSE (once->isEndless());
}

TEST (SamplePlayers, ALoopRegionOfOneFrameOrLessDoesNotLoop)
{
    constexpr double kRate = 48000.0;
    const auto sample = ramp (129, kRate);
    // With 129 frames the positions 64/128 and 65/128 are exactly frames 64 and 65, giving regions
    // of zero and one frame.
    for (float end : { 64.0f / 128.0f, 65.0f / 128.0f })
    {
        auto m = player<RmLoop> (kRate, sample);
        setParams (*m, { 0.5f, kInf, 0.0f, 0.0f, 64.0f / 128.0f, end });
        const auto note = playNote (*m, 1.0f, 1000);
        EXPECT_TRUE (note.ended) << end;
        EXPECT_LE (note.samples.size(), 3u);
    }
}

TEST (SamplePlayers, PendingRetrigsWaitInSilenceAndRestartTheNote)
{
    // At 120 BPM and 192 kHz a step is 24000 samples; the default "rtime" is half a step.
    constexpr double kRate = 192000.0;
    auto m = player<RmPlay> (kRate, constant (6000, 0.5f));
    // Retrig 1/17 means one repeat, due after half a step, 12000 samples.
    setParams (*m, { 0.5f, kInf, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f / 17.0f });
    const auto note = playNote (*m, 1.0f, 100000);
    ASSERT_TRUE (note.ended);
    // The first pass fills samples 0 to 5999, silence lasts to 11998, the repeat plays 11999 to
    // 17998, and one more sample finds the end: 18000 in all.
    ASSERT_EQ (note.samples.size(), 18000u);
    EXPECT_FLOAT_EQ (note.samples[5999], 0.45f);
    for (size_t k = 6000; k < 11999; ++k)
        ASSERT_EQ (note.samples[k], 0.0f) << k;
    EXPECT_FLOAT_EQ (note.samples[11999], 0.45f);
    EXPECT_FLOAT_EQ (note.samples[17998], 0.45f);

    auto endless = player<RmPlay> (kRate, constant (6000, 0.5f));
    endless->setParam (Retrig, 1.0f);
    endless->trigger (1.0f);
    EXPECT_TRUE (endless->isEndless());
    const auto later = playNote (*endless, 1.0f, 200000);
    EXPECT_FALSE (later.ended);
    // 199999 / 12000 is 16 in whole numbers, so this reads sample 191999, where the sixteenth
    // repeat starts.
    EXPECT_FLOAT_EQ (later.samples[199999 / 12000 * 12000 - 1], 0.45f);

    endless->setParam (RetrigTime, 0.0f); // no interval: no retrigs
    endless->trigger (1.0f);
    EXPECT_FALSE (endless->isEndless());
}

TEST (SamplePlayers, HoldLastsItsStepsAtTheTempoThenTheDecayEndsTheNote)
{
    constexpr double kRate = 192000.0;
    struct Case
    {
        double tempo;
        size_t holdSamples;
    };
    const Case kCases[] = { { 120.0, 24000 }, { 60.0, 48000 }, { 0.0, 24000 } }; // 0 is ignored
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.tempo);
        auto m = player<RmPlay> (kRate, constant (200000, 0.5f));
        m->setTempo (c.tempo);
        // The hold is 8/128 of its range, one step: 24000 samples at 120 BPM and 48000 at 60 BPM.
        setParams (*m, { 0.5f, 0.0f, 8.0f / 128.0f }); // one step of hold, 5 ms of decay
        const auto note = playNote (*m, 1.0f, 200000);
        ASSERT_TRUE (note.ended);
        EXPECT_FLOAT_EQ (note.samples[c.holdSamples - 1], 0.45f);
        // The decay of 5 ms is 960 samples, and the level is multiplied by exp(-6.9 / 960) per
        // sample, beginning with the first sample after the hold.
        EXPECT_FLOAT_EQ (note.samples[c.holdSamples], 0.45f * std::exp (-6.9f / 960.0f));
        // The note ends when the decay has fallen to 0.0001, after 960 x 9.21 / 6.9, about 1281
        // samples. At 120 BPM that makes about 25281.
        EXPECT_NEAR ((double) note.samples.size(), (double) c.holdSamples + 960.0 * std::log (1.0e4) / 6.9, 3.0);
    }
}

TEST (SamplePlayers, BitReductionRoundsToTheLevelsOfItsDepth)
{
    struct Case
    {
        float bits, value, expected;
    };
    // With steps of 1/2, 0.3 is 0.6 steps and rounds to one, while 0.2 is 0.4 steps and rounds to
    // none; negative values mirror this.
    const Case kCases[] = {
        { 0.0f, 0.3f, 0.3f },  // 16 bits: untouched
        { 1.0f, 0.3f, 0.5f },  // 2 bits: steps of 1/2
        { 1.0f, 0.2f, 0.0f },
        { 1.0f, -0.3f, -0.5f },
    };
    for (const auto& c : kCases)
    {
        auto m = player<RmPlay> (192000.0, constant (100, c.value));
        setParams (*m, { 0.5f, kInf, 0.0f, c.bits });
        EXPECT_FLOAT_EQ (playNote (*m, 1.0f, 10).samples[0], kGain * c.expected) << c.bits << " " << c.value;
    }
}

TEST (SamplePlayers, TheBankPlayerPlaysTheChosenSlotOrTheSineWhenItIsEmpty)
{
    RmBase::Bank bank;
    // Fills 47 of the 48 slots, each with its own level, so the output tells which slot played;
    // the last stays empty on purpose.
    for (int k = 0; k < 47; ++k)
        bank[(size_t) k] = constant (100, (float) (k + 1) / 100.0f);

    struct Case
    {
        float slot;
        int expected; // 1..48
    };
    // The slot is the value times 47, rounded, plus one: 0.01 gives 0.47 and slot 1, 0.0107 gives
    // 0.503 and slot 2, 0.5 gives 23.5 and slot 25.
    const Case kCases[] = { { 0.0f, 1 }, { 0.01f, 1 }, { 0.0107f, 2 }, { 0.5f, 25 }, { 46.0f / 47.0f, 47 } };
    for (const auto& c : kCases)
    {
        // The single sample at 0.9 is a decoy: the bank player must take its sound from the bank
        // alone.
        auto m = player<RmBank> (192000.0, constant (100, 0.9f), bank);
        setParams (*m, { 0.5f, kInf, 0.0f, c.slot });
        EXPECT_FLOAT_EQ (playNote (*m, 1.0f, 10).samples[0], kGain * (float) c.expected / 100.0f) << c.slot;
    }

    auto empty = player<RmBank> (192000.0, constant (100, 0.9f), bank);
    setParams (*empty, { 0.5f, kInf, 0.0f, 1.0f }); // slot 48 holds nothing
    const auto note = playNote (*empty, 1.0f, 100000);
    EXPECT_EQ (note.samples.size(), (size_t) (0.08 * 192000.0));
    EXPECT_NEAR (zeroCrossingFrequency (note.samples, 192000.0), 440.0, 0.5);
}

TEST (SamplePlayers, PlaybackSpeedFollowsRatesPitchAndTheScaleAroundTheRootNote)
{
    // The play position after 120 samples tells the speed.
    struct Case
    {
        double sampleRate;
        float semitones;
        int rootNote, scale;
        double speed;
    };
    // Speed is the file rate over the output rate, times 2^(semitones / 12) after snapping. Root
    // 50 plus 1 is 51, which snaps to 50, so the speed stays 1; root 49 snaps to 48, one semitone
    // down.
    const Case kCases[] = {
        { 48000.0, 0.0f, -1, 0, 1.0 },
        { 12000.0, 0.0f, -1, 0, 0.25 },
        { 48000.0, 12.0f, -1, 0, 2.0 },
        { 48000.0, -24.0f, -1, 0, 0.25 },
        { 48000.0, 1.0f, 50, 2, 1.0 },                     // D# above D snaps down to D in C major
        { 48000.0, 0.0f, 49, 2, std::exp2 (-1.0 / 12.0) }, // C# itself snaps down to C
        { 48000.0, 0.0f, -1, 2, 1.0 },                     // no root note: 48, a C
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.speed);
        // With 100001 frames the position is the frame number over 100000, so 120 samples at speed
        // 2 give 240 / 100000 = 0.0024.
        auto m = player<RmPlay> (48000.0, ramp (100001, c.sampleRate, c.rootNote));
        setParams (*m, { pitchOf (c.semitones), kInf });
        m->setScale (c.scale, 0);
        EXPECT_EQ (m->playPosition(), -1.0f) << "inactive";
        playNote (*m, 1.0f, 120);
        EXPECT_NEAR (m->playPosition(), 120.0 * c.speed / 100000.0, 1e-6);
    }
}

TEST (SamplePlayers, ResetSilencesAtOnce)
{
    auto m = player<RmLoop> (48000.0, constant (1000, 0.5f));
    // A loop without decay would never stop by itself, so it is reset alone that ends the note
    // here.
    m->setParam (Decay, kInf);
    m->trigger (1.0f);
    ASSERT_TRUE (m->isActive());
    m->reset();
    EXPECT_FALSE (m->isActive());
    EXPECT_FALSE (m->isEndless());
    float y = 0.0f;
    m->process (&y, 1);
    EXPECT_EQ (y, 0.0f);
}
