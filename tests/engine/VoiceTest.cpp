// The voice: instance alternation and fades, locks over knobs, pairs handed
// over between threads, latency, pan law, mute, tail and the cutoff floor.
#include "engine/EngineHarness.h"
#include "engine/Pattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Drives a Voice with probe machines that log what they are asked to do, then checks both that log
// and the audio at the host rate. The fixture prepares a voice, install swaps a pair in, hit
// triggers it and renderVoice moves time on. Two sample counts run side by side: host samples go
// to renderVoice, and machine samples are four times as many, so a 1 ms fade is 192 machine
// samples or 48 host ones. The hand-over tests use their own pairs, counting live instances to
// show that each one is freed. The order there is canSwap, requestMachine, beginBlock, then
// collectRetired.
constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
// Machines write into the oversampled block, so a pair must be prepared for 192000 Hz and 1024
// samples, not for the host's 48000 and 256.
constexpr double kMachineRate = kRate * 4;
constexpr int kMachineBlock = kBlock * 4;

// Covers the half-open range from..to, so `to` must be greater than `from`: the sum is divided by
// their difference.
double rms (const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / (double) (to - from));
}

// Members are destroyed in reverse order, so the harness, declared first, outlives the voice that
// is bound to it.
class VoiceTest : public ::testing::Test
{
protected:
    EngineHarness h;
    Voice voice;
    ProbeLog log;
    // Does not own the pair; the voice does after install. Another install points it at the new
    // pair, and it must not be read once the pair it points to has been collected.
    MachinePair* pair = nullptr;

    void SetUp() override
    {
        voice.binding = h.bind (0);
        voice.setTrackIndex (0);
        voice.prepare (kRate, kBlock);
    }

    void install (ProbeMachine::Settings s = {})
    {
        auto p = probePair (log, s, 7);
        // Taken before the move, which leaves `p` null.
        pair = p.get();
        swapIn (voice, std::move (p), kMachineRate, kMachineBlock);
    }

    // The 0 is the glide length in host samples, so a plain hit never slides; the slide test calls
    // trigger itself with 4800.
    void hit (float velocity = 1.0f, const seq::Step* step = nullptr, const seq::PatternLocks* locks = nullptr)
    {
        voice.trigger (velocity, step, 0, locks);
    }

    // Asks the machine instance, not the voice: the voice stays active for its tail after both
    // instances have stopped.
    bool sounding (int k) const { return pair->machines[k]->isActive(); }
};
} // namespace

TEST_F (VoiceTest, SecondHitGoesToTheOtherInstanceWhileTheFirstFadesWithinOneMillisecond)
{
    install();
    hit();
    EXPECT_EQ (log.lastInstance, 1);
    renderVoice (voice, 480);

    hit (0.5f);
    EXPECT_EQ (log.lastInstance, 0);
    EXPECT_EQ (log.velocity, 0.5f);
    EXPECT_TRUE (sounding (1)) << "the first hit fades, it is not cut";

    renderVoice (voice, 40); // 160 of the 192 machine samples of the fade
    EXPECT_TRUE (sounding (1));
    // 40 + 10 host samples make 200 machine samples, 8 past the end of the 192-sample fade.
    renderVoice (voice, 10);
    EXPECT_FALSE (sounding (1)) << "faded out and reset within 1 ms";
    EXPECT_TRUE (sounding (0));
}

TEST_F (VoiceTest, AFadingInstanceRendersOnlyTheSamplesItsFadeSounds)
{
    install();
    hit();
    renderVoice (voice, kBlock);
    hit();
    // Read after the second hit, so the difference holds only what instance 1 rendered while
    // fading.
    const long before = log.rendered[1];
    const auto out = renderVoice (voice, kBlock); // one block: 1024 machine samples, 192 of them fading
    EXPECT_FALSE (sounding (1));
    EXPECT_GE (log.rendered[1] - before, 192);
    // One sample over 192 is accepted, which leaves room for the step on which the gain reaches
    // zero.
    EXPECT_LE (log.rendered[1] - before, 193) << "the fading instance rendered past its fade";
    EXPECT_GT (peak (out.left, 0, 8), 0.0f) << "the faded sound is still heard";
}

TEST_F (VoiceTest, AThirdHitWhileBothFadeGoesToTheQuieterInstance)
{
    install();
    hit();            // instance 1
    renderVoice (voice, 10);
    hit();            // instance 0, instance 1 starts fading
    // 20 host samples take instance 1 through 80 of its 192 fade samples, so at the third hit it
    // is below instance 0, whose fade only starts then.
    renderVoice (voice, 20);
    hit();            // instance 0 starts fading at full gain; instance 1 is quieter
    EXPECT_EQ (log.lastInstance, 1);
    EXPECT_EQ (voice.getTriggerCount(), 3);
}

TEST_F (VoiceTest, AStepLockBeatsAPatternLockWhichBeatsTheKnob)
{
    install();
    h.set (0, "p3", 0.2f);
    h.set (0, "p4", 0.3f);

    struct Case
    {
        bool stepLock, patternLock;
        float expected;
    };
    const Case kCases[] = { { false, false, 0.2f }, { false, true, 0.5f }, { true, false, 0.8f }, { true, true, 0.8f } };

    for (const auto& c : kCases)
    {
        // Built anew for each case, so a lock set in one case cannot leak into the next.
        seq::Step step;
        seq::PatternLocks locks;
        // Lock indices count from zero: 2 is the parameter whose knob is p3, and params[3] below
        // is p4, which is never locked here.
        if (c.stepLock)
            step.setLock (2, 0.8f);
        if (c.patternLock)
            locks.set (2, 0.5f);

        hit (1.0f, &step, &locks);
        EXPECT_NEAR (log.params[2], c.expected, 1e-6f) << c.stepLock << c.patternLock;
        EXPECT_NEAR (log.params[3], 0.3f, 1e-6f) << "an unlocked parameter follows its knob";
    }
}

TEST_F (VoiceTest, PanLawSplitsATrackEquallyAtTheCentre)
{
    struct Case
    {
        float pan, left, right;
    };
    // The gains are the cosine and sine of (pan + 1) * 45 degrees. Pan 0.5 gives 67.5 degrees,
    // hence 0.3827 left and 0.9239 right; the squares add up to 1 at each position.
    const Case kCases[] = {
        { -1.0f, 1.0f, 0.0f },
        { 0.0f, 0.70710678f, 0.70710678f },
        { 1.0f, 0.0f, 1.0f },
        { 0.5f, 0.38268343f, 0.92387953f },
    };

    ProbeMachine::Settings tone;
    tone.endless = true;
    install (tone);

    for (const auto& c : kCases)
    {
        h.set (0, "pan", c.pan);
        voice.reset();
        hit();
        const Stereo out = renderVoice (voice, 9600);
        // Measuring from sample 2400, 50 ms in, leaves the onset out of the level.
        const double l = rms (out.left, 2400, 9600), r = rms (out.right, 2400, 9600);
        // Dividing by the combined level makes the two pan checks independent of the chain's gain,
        // which the third check covers: RMS times the square root of 2 is the tone's amplitude,
        // 0.5.
        const double total = std::sqrt (l * l + r * r);
        EXPECT_NEAR (l / total, c.left, 1e-3) << c.pan;
        EXPECT_NEAR (r / total, c.right, 1e-3) << c.pan;
        EXPECT_NEAR (total * std::sqrt (2.0), 0.5, 0.01) << "unity gain through the chain";
    }
}

TEST_F (VoiceTest, MuteAndSoloOnAnotherTrackRampTheLevelToZeroButKeepTheVoiceRunning)
{
    ProbeMachine::Settings tone;
    tone.endless = true;
    install (tone);

    // The first pass silences track 0 by its own mute, the second by a solo on track 5; `solo` is
    // a mask with one bit per track.
    for (int soloOther = 0; soloOther < 2; ++soloOther)
    {
        h.set (0, "mute", soloOther == 0 ? 1.0f : 0.0f);
        h.solo = soloOther == 0 ? 0u : 1u << 5;
        voice.reset();
        hit();
        renderVoice (voice, 256);   // the hit jumps the smoothers
        // Back to an audible track, with a reset and a new hit, so the ramp measured below starts
        // from full level and not from the silenced one.
        h.set (0, "mute", 0.0f);
        h.solo = 0u;
        voice.reset();
        hit();
        renderVoice (voice, 256);

        h.set (0, "mute", soloOther == 0 ? 1.0f : 0.0f);
        h.solo = soloOther == 0 ? 0u : 1u << 5;
        // The 20 ms ramp is 960 samples: the first check looks at its first 5 ms, the second
        // starts at 1200, 5 ms after its end.
        const Stereo out = renderVoice (voice, 2400);
        EXPECT_GT (peak (out.left, 0, 240), 0.1f) << "the gain ramps, it does not jump";
        EXPECT_LT (peak (out.left, 1200), 1e-6f) << "silent after the 20 ms ramp";
        EXPECT_TRUE (voice.isActive());
    }
    h.solo = 0u;
}

TEST_F (VoiceTest, ASwapFadesTheRingingPairAndRefusesAnotherUntilTheOldOneIsCollected)
{
    ProbeMachine::Settings tone;
    tone.endless = true;
    install (tone);
    hit();
    renderVoice (voice, 480);

    ProbeLog newLog;
    auto next = probePair (newLog, {}, 12);
    // The pair is prepared before it is handed over, at the machine rate, so the block that takes
    // it can play it at once.
    for (auto& m : next->machines)
        m->prepare (kMachineRate, kMachineBlock);
    EXPECT_TRUE (voice.canSwap());
    voice.requestMachine (std::move (next));
    EXPECT_FALSE (voice.canSwap()) << "one pair waits at a time";
    EXPECT_EQ (voice.getMachineId(), 7) << "nothing changes before the audio thread takes it";

    voice.beginBlock();
    EXPECT_EQ (voice.getMachineId(), 12);
    EXPECT_TRUE (voice.canSwap()) << "the old pair fades out, but the next swap need not wait for it";
    EXPECT_TRUE (voice.isActive());

    // 100 host samples are 400 machine samples, well past the 192 of the fade, so the old pair has
    // retired by the end.
    const Stereo out = renderVoice (voice, 100);
    EXPECT_GT (peak (out.left, 0, 20), 0.05f) << "the old sound fades out";
    // `pair` still points at the old pair, which is retired but not yet collected. After
    // collectRetired below it must not be used.
    EXPECT_FALSE (sounding (0) || sounding (1)) << "the old instances are reset once the fade ends";
    EXPECT_FALSE (voice.canSwap()) << "the retired pair waits for the swap thread";
    voice.collectRetired();
    EXPECT_TRUE (voice.canSwap());
}

namespace
{
// Shared by the tests that count pairs, so each must bring it back to 0. Atomic because probes are
// created and destroyed on the swap thread as well as the test's own.
std::atomic<int> aliveProbes { 0 };

// A probe that counts the instances alive; `slowReset` widens the window in
// which a block retires a pair.
struct CountedProbe : ProbeMachine
{
    CountedProbe (ProbeLog& sharedLog, int instanceId, Settings s = {}, bool slow = false) : ProbeMachine (sharedLog, instanceId, s), slowReset (slow)
    {
        ++aliveProbes;
    }
    ~CountedProbe() override { --aliveProbes; }
    void reset() override
    {
        ProbeMachine::reset();
        // Spins instead of sleeping, as a sleep could last far longer than 2 microseconds. Without
        // slowReset the deadline is already now and the loop ends at once.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds (slowReset ? 2 : 0);
        while (std::chrono::steady_clock::now() < until)
            ;
    }
    bool slowReset;
};

// Both instances write to one log, under 0 and 1. `index` is what getMachineId reports once the
// pair has been taken.
std::unique_ptr<MachinePair> countedPair (ProbeLog& log, ProbeMachine::Settings s = {}, bool slowReset = false, int index = 0)
{
    auto pair = std::make_unique<MachinePair>();
    pair->machines[0] = std::make_unique<CountedProbe> (log, 0, s, slowReset);
    pair->machines[1] = std::make_unique<CountedProbe> (log, 1, s, slowReset);
    pair->index = index;
    return pair;
}

// A tone that does not stop by itself, so a pair goes quiet only through a fade, a cut or a reset.
ProbeMachine::Settings endlessTone()
{
    ProbeMachine::Settings tone;
    tone.endless = true;
    return tone;
}
} // namespace

// Swaps closer together than a fade, each pair hit as it comes in: every swap
// is taken at the next block; two replaced pairs fade out whole side by side,
// and a third replaced while both still fade cuts the quieter of them. Every
// pair is freed once, on the swap thread.
TEST_F (VoiceTest, SwapsCloserThanAFadeEachTakeTheNextBlockAndFadeTheRingingPairs)
{
    constexpr int kFadeSamples = (int) (kMachineRate * 0.001); // 192
    constexpr int kGap = 8;                                    // host samples between swaps: 32 machine samples
    {
        // The voice lives in an inner scope so that its destructor has released the last pair
        // before the final count of 0.
        Voice v;
        v.binding = h.bind (0);
        v.prepare (kRate, kBlock);
        ProbeLog logs[4];
        swapIn (v, countedPair (logs[0], endlessTone(), false, 20), kMachineRate, kMachineBlock);
        v.trigger (1.0f, nullptr, 0, nullptr);
        renderVoice (v, 480);
        // Sums both instances, since which of the two a hit lands on does not matter here.
        const auto rendered = [&logs] (int k) { return logs[k].rendered[0] + logs[k].rendered[1]; };
        long renderedAtSwap[4] {};
        for (int k = 1; k < 4; ++k)
        {
            ASSERT_TRUE (v.canSwap()) << "swap " << k << " while an older pair fades";
            auto next = countedPair (logs[k], endlessTone(), false, 20 + k);
            for (auto& m : next->machines)
                m->prepare (kMachineRate, kMachineBlock);
            v.requestMachine (std::move (next));
            // Noted just before the block that takes the new pair, so later differences count fade
            // samples only. The last entry stays 0, as pair 3 is not replaced.
            renderedAtSwap[k - 1] = rendered (k - 1);
            v.beginBlock();
            EXPECT_EQ (v.getMachineId(), 20 + k);
            v.trigger (1.0f, nullptr, 0, nullptr);
            renderVoice (v, kGap);
        }
        renderVoice (v, 100);
        const auto fadedFor = [&] (int k) { return rendered (k) - renderedAtSwap[k]; };
        // Pair 0 is replaced at swap 1 and sounds through the two gaps before swap 3: 2 * 4 * 8 =
        // 64 machine samples of the 192 a whole fade would take.
        EXPECT_EQ (fadedFor (0), 2 * 4 * kGap) << "the oldest fade was cut at the third swap";
        EXPECT_NEAR (fadedFor (1), kFadeSamples, 1) << "the second pair fades out whole beside the first";
        EXPECT_NEAR (fadedFor (2), kFadeSamples, 1) << "the third pair fades out whole";
        // Pair 3 renders 8 + 100 host samples after its hit, which is 432 machine samples.
        EXPECT_GT (rendered (3), 400) << "the last pair plays on";
        v.collectRetired();
        EXPECT_FALSE (v.hasRetired());
        EXPECT_EQ (aliveProbes.load(), 2) << "only the pair that plays is left";
    }
    EXPECT_EQ (aliveProbes.load(), 0);
}

// The swap thread may hand a pair over only while no block is taking one: a pair
// handed over while a block retires the one it replaced would be retired over a
// pair not yet collected, and lost. Each pair counts itself; a slow reset (the
// window in which a block retires) makes the race likely. With every pair
// ringing, swaps come faster than fades and fades are cut.
TEST (VoiceSwapRace, NoPairIsHandedOverWhileABlockRetiresOne)
{
    for (const bool ringing : { false, true })
    {
        SCOPED_TRACE (ringing ? "pairs ringing" : "pairs silent");
        ProbeLog log;
        const auto settings = ringing ? endlessTone() : ProbeMachine::Settings {};
        {
            EngineHarness h;
            Voice voice;
            voice.binding = h.bind (0);
            // The silent pass only takes and retires pairs and never renders, so it needs no
            // prepare.
            if (ringing)
                voice.prepare (kRate, kBlock);
            voice.installMachine (countedPair (log, settings, true));
            std::atomic<bool> stop { false };
            std::atomic<int> handed { 0 };
            std::thread swaps ([&] {
                while (! stop.load())
                {
                    if (voice.canSwap())
                    {
                        voice.requestMachine (countedPair (log, settings, true));
                        ++handed;
                    }
                    // Runs on each turn, whether or not a pair was handed over: until a retired
                    // pair is collected, canSwap stays false and the swaps would stall.
                    voice.collectRetired();
                }
            });
            float left[4] {}, right[4] {};
            // Counts hand-overs, not blocks, so the two threads meet equally often on a slow and a
            // fast machine.
            while (handed.load() < 20000)
            {
                voice.beginBlock();
                if (ringing)
                {
                    voice.trigger (1.0f, nullptr, 0, nullptr);
                    // Four host samples are 16 machine samples, a twelfth of a fade, so new pairs
                    // arrive while older ones still sound.
                    voice.render (left, right, nullptr, nullptr, 4);
                }
            }
            stop = true;
            // The join comes before the last collect, so collectRetired is never called from two
            // threads at once. The closing brace then destroys the voice with whatever pairs it
            // still holds, before the count.
            swaps.join();
            voice.collectRetired();
        }
        EXPECT_EQ (aliveProbes.load(), 0) << "pairs lost between the threads";
    }
}

TEST_F (VoiceTest, MeasuredLatencyIsWhereAHitPeaks)
{
    ProbeMachine::Settings impulse;
    impulse.sound = ProbeMachine::Sound::Impulse;
    install (impulse);
    hit();
    const Stereo out = renderVoice (voice, kBlock);
    // Compares magnitudes, so a negative peak would be found too.
    const auto loudest = std::max_element (out.left.begin(), out.left.end(),
                                           [] (float a, float b) { return std::abs (a) < std::abs (b); });

    // Machines write straight into the oversampled block: only the downsampling filter delays them.
    EXPECT_GT (voice.getLatency(), 0);
    EXPECT_NEAR (loudest - out.left.begin(), voice.getLatency(), 1.0);

    Voice small;
    small.prepare (kRate, 64);
    EXPECT_EQ (small.getLatency(), voice.getLatency()) << "a 64-sample block still prepares 256";
}

TEST_F (VoiceTest, TheVoiceKeepsRenderingItsTailAfterTheMachinesStop)
{
    ProbeMachine::Settings shortTone;
    shortTone.seconds = 0.01;
    install (shortTone);
    hit();

    // -1 means a machine is still playing. The first block after which both have stopped sets 0,
    // and each later block adds its 8 samples.
    int afterStop = -1;
    // The limit of one second makes a voice that never ends fail the check below instead of
    // hanging the test.
    for (int i = 0; i < 48000 && voice.isActive(); i += 8)
    {
        renderVoice (voice, 8, 8);
        if (afterStop >= 0)
            afterStop += 8;
        else if (! sounding (0) && ! sounding (1))
            afterStop = 0;
    }
    EXPECT_FALSE (voice.isActive());
    EXPECT_GE (afterStop, voice.getLatency() + 8);
}

TEST_F (VoiceTest, AZeroCutoffTargetIsFlooredSoTheFilterRampsOpenAgain)
{
    ProbeMachine::Settings tone;
    tone.endless = true;

    // The second pass runs without a cutoff pointer. The knob then cannot reach the voice through
    // it, so only finite output is checked.
    for (int missingPointer = 0; missingPointer < 2; ++missingPointer)
    {
        if (missingPointer == 1)
            voice.binding.cutoff = nullptr;
        install (tone);
        voice.reset();
        hit();

        // An LFO at full depth multiplies the cutoff by 0.
        voice.lfoClearInputs();
        // The multiplier is addressed from the first chain parameter, hence the subtraction.
        voice.lfoMultiplyChain (chain::kCutoff - chain::kFirst, 0.0f);
        const Stereo closed = renderVoice (voice, 4800);
        voice.lfoClearInputs();
        h.set (0, "cutoff", 20000.0f);
        const Stereo open = renderVoice (voice, 4800);

        EXPECT_TRUE (allFinite (closed.left) && allFinite (open.left)) << missingPointer;
        if (missingPointer == 0)
        {
            EXPECT_GT (peak (open.left, 2400), 0.2f) << "the filter opens again";
            // Samples 800 to 960 are the last sixth of the 960-sample ramp. A filter that stayed
            // shut until the ramp's end would still be silent here.
            EXPECT_GT (peak (open.left, 800, 960), 0.1f) << "along its 20 ms ramp, not at its end";
        }
    }
}

TEST_F (VoiceTest, TheEqFollowsASampleRateChange)
{
    h.set (0, "eqf", 1000.0f);
    h.set (0, "eqg", 12.0f);
    ProbeMachine::Settings tone;
    tone.endless = true;

    // Swaps a new pair in on each call and measures the second half of the render, after the EQ
    // has settled.
    auto toneAt = [&] (Voice& v, ProbeLog& l) {
        swapIn (v, probePair (l, tone), 96000.0 * 4, kMachineBlock);
        v.trigger (1.0f, nullptr, 0, nullptr);
        return rms (renderVoice (v, 9600).left, 4800, 9600);
    };

    ProbeLog first, second;
    toneAt (voice, first); // coefficients made at 48 kHz
    // The EQ's frequency and gain stay as they were and only the rate changes, so coefficients
    // kept because the knobs did not move would show up as a different level.
    voice.prepare (96000.0, kBlock);
    const double reprepared = toneAt (voice, first);

    Voice fresh;
    fresh.binding = h.bind (0);
    fresh.prepare (96000.0, kBlock);
    const double direct = toneAt (fresh, second);

    EXPECT_NEAR (reprepared, direct, 1e-4);
    // Centred and without boost the tone reads 0.25 RMS, and +12 dB makes that about 0.995. The
    // bound of 0.707 is +9 dB.
    EXPECT_GT (direct, 0.5 / std::sqrt (2.0) * 2.0) << "+12 dB at the tone's frequency";
}

TEST_F (VoiceTest, ASlideGlidesTheChainFromItsValueBeforeTheHitButNotRightAfterAReset)
{
    ProbeMachine::Settings tone;
    tone.endless = true;
    install (tone);
    h.set (0, "level", -20.0f);
    seq::Step loud;
    // Locks hold normalised values, so 0 dB goes through the level parameter's own range first.
    loud.setLock (chain::kLevel, h.host.param (ParamIds::level (0)).convertTo0to1 (0.0f));
    const double full = 0.5 * 0.70710678 / std::sqrt (2.0); // RMS of the tone at 0 dB, panned centre
    auto db = [full] (double r) { return 20.0 * std::log10 (r / full); };

    hit();
    renderVoice (voice, 4800);
    voice.trigger (1.0f, &loud, 4800, nullptr);
    const Stereo glide = renderVoice (voice, 9600);
    // The window centres on sample 220, where a 4800-sample glide from -20 to 0 dB has reached
    // about -19.1, inside the tolerance.
    EXPECT_NEAR (db (rms (glide.left, 100, 340)), -20.0, 1.5) << "starts from the value before the hit";
    // Windows around samples 1200 and 3600, a quarter and three quarters of the glide: -15 and -5
    // dB, 10 apart. A glide straight in gain instead of dB would give another difference.
    const double quarter = db (rms (glide.left, 1080, 1320)), threeQuarters = db (rms (glide.left, 3480, 3720));
    EXPECT_NEAR (threeQuarters - quarter, 10.0, 1.0) << "a straight glide in the level's own units (dB)";
    EXPECT_NEAR (db (rms (glide.left, 7200, 9600)), 0.0, 0.2);

    voice.reset();
    voice.trigger (1.0f, &loud, 4800, nullptr);
    // A glide would still be near -17.5 dB in the middle of this window.
    const Stereo jump = renderVoice (voice, 960);
    EXPECT_NEAR (db (rms (jump.left, 240, 960)), 0.0, 0.2) << "nothing rendered since the reset: no glide";
}

// A short tone through a ringing filter, rendered in runs of different and
// uneven lengths: the same samples, the tail's end included, which falls on
// the same sample whatever the runs.
TEST_F (VoiceTest, TheTailEndsOnTheSameSampleWhateverTheRunLengths)
{
    ProbeMachine::Settings shortTone;
    shortTone.seconds = 0.01;
    h.set (0, "cutoff", 300.0f);
    h.set (0, "res", 90.0f);
    constexpr int kLength = 24000;
    // The first entry makes the reference for the others. The last cycles through four lengths, so
    // run borders fall at uneven places.
    const std::vector<std::vector<int>> runs { { 256 }, { 8 }, { 64 }, { 37 }, { 250, 7, 1, 100 } };

    std::vector<float> reference;
    for (const auto& lengths : runs)
    {
        SCOPED_TRACE (testing::Message() << "first run " << lengths.front() << " of " << lengths.size());
        install (shortTone);
        voice.reset();
        hit();
        std::vector<float> out;
        for (size_t k = 0; (int) out.size() < kLength; ++k)
        {
            // The last run is shortened so that each output is exactly 24000 samples long and can
            // be compared whole.
            const int n = std::min (lengths[k % lengths.size()], kLength - (int) out.size());
            const Stereo part = renderVoice (voice, n, n);
            out.insert (out.end(), part.left.begin(), part.left.end());
        }
        EXPECT_FALSE (voice.isActive()) << "the tail ended";
        if (reference.empty())
            reference = out;
        // With no difference mismatch returns the end, offset 24000; otherwise the failure shows
        // the index of the first differing sample.
        const auto differs = std::mismatch (out.begin(), out.end(), reference.begin());
        EXPECT_EQ (differs.first - out.begin(), kLength) << "sample for sample";
    }
    const auto last = std::find_if (reference.rbegin(), reference.rend(), [] (float x) { return x != 0.0f; });
    // The distance counts the samples up to and including the last non-zero one. The tone itself
    // lasts 480, so the tail must ring ten times as long.
    EXPECT_GT (reference.rend() - last, 4800) << "the tail rings past the tone";
}
