// The master bus: echo, room, equaliser and compressor on the main pair.
#include "engine/fx/Bus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using namespace tarvo::fx;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

// One stereo run through a bus: the two sends and the main pair it adds into.
struct BusRun
{
    // All four vectors have the same length and start silent, so a test writes only the samples it
    // needs.
    std::vector<float> echo, room, left, right;

    explicit BusRun (int n) : echo ((size_t) n), room ((size_t) n), left ((size_t) n), right ((size_t) n) {}

    int size() const { return (int) left.size(); }

    // Fills the main pair with deterministic noise of the given peak.
    void noise (float peak, uint32_t seed = 1u)
    {
        // A xorshift generator: the seed must not be 0, because shifts and exclusive-ors of 0 stay
        // 0 and every sample would then be -peak.
        for (int i = 0; i < size(); ++i)
        {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            // The 24 bits left after the shift fit a float exactly. Dividing by 2^23 gives 0 to
            // just under 2, so the sample lies from -peak up to just under peak.
            left[(size_t) i] = peak * ((float) (seed >> 8) / 8388608.0f - 1.0f);
            // The right side is inverted and half as loud, so swapped or merged channels would
            // show in a comparison.
            right[(size_t) i] = -0.5f * left[(size_t) i];
        }
    }

    // Processes the whole run in blocks, applying the settings before each.
    void through (Bus& bus, const Settings& r, int block = kBlock)
    {
        for (int at = 0; at < size(); at += block)
        {
            // The last block takes what is left: 36100 samples in blocks of 512 make 70 full
            // blocks and one of 260.
            const int n = std::min (block, size() - at);
            // Applying unchanged settings again before each block must not disturb the sound,
            // since the tests expect exact samples across block borders.
            bus.apply (r);
            bus.process (&echo[(size_t) at], &room[(size_t) at], &left[(size_t) at], &right[(size_t) at], n);
        }
    }
};

std::unique_ptr<Bus> preparedBus (double rate = kRate)
{
    auto bus = std::make_unique<Bus>();
    bus->prepare (rate);
    return bus;
}

// Settings that hear only the echo (no room return).
Settings echoOnly (bool pingPong)
{
    Settings r;
    r.pingPong = pingPong;
    r.revLevel = 0.0f;
    return r;
}

// Settings that hear only the main pair (no echo or room return).
Settings dry()
{
    Settings r;
    // Only the two returns are silenced. The equaliser and compressor keep their defaults, so a
    // test turns on just the stage it wants to hear.
    r.delLevel = r.revLevel = 0.0f;
    return r;
}

Settings compressor (float threshold, float ratio, float knee, float out)
{
    Settings r = dry();
    r.cmpThreshold = threshold;
    r.cmpRatio = ratio;
    r.cmpKnee = knee;
    r.cmpOut = out;
    return r;
}

bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    // A byte comparison is stricter than ==, as it tells 0.0 from -0.0. The sizes are compared
    // first so that memcmp stays inside both vectors.
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

// RMS of the last quarter of a run.
float tailRms (const std::vector<float>& x)
{
    double sum = 0.0;
    // Skipping the first three quarters leaves out the settling of filters and envelopes. A run of
    // 9600 is measured from sample 7200, which is 50 whole periods of a 1000 Hz tone at 48 kHz.
    // The run must not be empty, or the mean divides by zero.
    const size_t from = x.size() * 3 / 4;
    for (size_t i = from; i < x.size(); ++i)
        sum += (double) x[i] * x[i];
    return (float) std::sqrt (sum / (double) (x.size() - from));
}

// The samples of a run that are not silent, as (index, value) pairs.
std::vector<std::pair<int, float>> nonZero (const std::vector<float>& x)
{
    std::vector<std::pair<int, float>> out;
    // The test is exact, with no tolerance: even a tiny residue counts as a hit, while -0.0 counts
    // as silence.
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i] != 0.0f)
            out.emplace_back ((int) i, x[i]);
    return out;
}
} // namespace

TEST (MasterBus, ConstructionAndPreparationDefaults)
{
    Bus bus;
    EXPECT_EQ (bus.getSampleRate(), 48000.0);
    EXPECT_EQ (bus.getEchoLength(), 12000);
    EXPECT_FLOAT_EQ (bus.echoFeedback(), 0.38f);
    bus.prepare (kRate);
    // These values follow 10^(-3 * T / decay) for a comb delay of T seconds, a loss of 60 dB over
    // the decay time. With the default decay of 1.6 s and T = 0.0297 s that is 10^(-0.0557), about
    // 0.8797. Both sides share the same feedback.
    const float kDefaultFeedback[Bus::kCombs] = { 0.8796552f, 0.8519959f, 0.8374088f, 0.8280613f };
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < Bus::kCombs; ++k)
        {
            EXPECT_NEAR (bus.combFeedback (side, k), kDefaultFeedback[k], 1e-6f);
            EXPECT_FLOAT_EQ (bus.combDamping (side, k), 0.28f);
        }
    EXPECT_EQ (bus.gateGain(), 1.0f);
}

TEST (MasterBus, PingPongImpulseAlternatesLeftRightLeft)
{
    auto bus = preparedBus();
    // At 120 BPM a beat is 24000 samples and a thirty-second note an eighth of that, 3000, so four
    // of them make 12000.
    const int d = echoLengthInSamples (4.0f, 120.0, kRate);
    ASSERT_EQ (d, 12000);
    bus->setEchoLength (d);
    // Long enough for the repeats at d, 2d and 3d, and ends before a fourth at 4d.
    BusRun run (3 * d + 100);
    run.echo[0] = 1.0f;
    run.through (*bus, echoOnly (true));

    // The default return level and feedback as gains. Each repeat passes the feedback once more,
    // so the levels are 0.7, 0.266 and about 0.101.
    const float ret = 0.7f, fb = 0.38f;
    const std::vector<std::pair<int, float>> kLeft = { { d, ret }, { 3 * d, fb * fb * ret } };
    const std::vector<std::pair<int, float>> kRight = { { 2 * d, fb * ret } };
    const auto left = nonZero (run.left), right = nonZero (run.right);
    // The sizes are asserted first: they rule out stray samples on either side and keep the
    // indexing below in range.
    ASSERT_EQ (left.size(), kLeft.size());
    ASSERT_EQ (right.size(), kRight.size());
    for (size_t i = 0; i < kLeft.size(); ++i)
    {
        EXPECT_EQ (left[i].first, kLeft[i].first);
        EXPECT_NEAR (left[i].second, kLeft[i].second, 1e-6f);
    }
    EXPECT_EQ (right[0].first, kRight[0].first);
    EXPECT_NEAR (right[0].second, kRight[0].second, 1e-6f);
}

TEST (MasterBus, WithoutPingPongBothSidesRepeatTogether)
{
    auto bus = preparedBus();
    const int d = 1000;
    bus->setEchoLength (d);
    BusRun run (3 * d + 10);
    run.echo[0] = 1.0f;
    run.through (*bus, echoOnly (false));
    const float ret = 0.7f, fb = 0.38f;
    const float kRepeats[3] = { ret, fb * ret, fb * fb * ret };
    // Each side must carry all three repeats itself, at 1000, 2000 and 3000, instead of sharing
    // them out.
    for (const auto* side : { &run.left, &run.right })
    {
        const auto hits = nonZero (*side);
        ASSERT_EQ (hits.size(), 3u);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ (hits[(size_t) k].first, (k + 1) * d);
            EXPECT_NEAR (hits[(size_t) k].second, kRepeats[k], 1e-6f);
        }
    }
}

TEST (MasterBus, FeedbackFiltersSwitchOnOffTheirDefaultValueAndShapeOnlyRepeats)
{
    struct Case
    {
        float hp, lp;
        bool filtered;
    };
    // The first row holds the values at which both filters are off; each other row moves a single
    // one by 1 Hz, which must already switch filtering on.
    const Case kCases[] = {
        { 20.0f, 20000.0f, false },
        { 21.0f, 20000.0f, true },
        { 20.0f, 19999.0f, true },
    };
    for (const auto& c : kCases)
    {
        auto bus = preparedBus();
        const int d = 1000;
        bus->setEchoLength (d);
        Settings r = echoOnly (false);
        r.delHp = c.hp;
        r.delLp = c.lp;
        r.delFeedback = 120.0f; // acts as 95
        // One sample more than two echo lengths, so that the second repeat at 2 * d is the last
        // sample of the run.
        BusRun run (2 * d + 1);
        run.echo[0] = 1.0f;
        run.through (*bus, r);
        EXPECT_FLOAT_EQ (bus->echoFeedback(), 0.95f);
        EXPECT_FLOAT_EQ (run.left[(size_t) d], 0.7f) << c.hp << " " << c.lp; // the first return is unfiltered
        const float second = run.left[(size_t) (2 * d)];
        if (c.filtered)
        {
            // Unfiltered, the second repeat would be 0.95 * 0.7 = 0.665. A filter in the feedback
            // path spreads the impulse over time, so its first sample must come out lower by more
            // than rounding error.
            EXPECT_LT (second, 0.95f * 0.7f - 1e-4f) << c.hp << " " << c.lp;
        }
        else
        {
            EXPECT_FLOAT_EQ (second, 0.95f * 0.7f);
        }
    }
}

TEST (MasterBus, ModulatedEchoStaysFiniteAndMovesTheRepeat)
{
    auto bus = preparedBus();
    bus->setEchoLength (2400);
    Settings r = echoOnly (false);
    // At 48 kHz, 8 ms is 384 samples, well short of the echo length of 2400, so the modulated
    // delay stays positive.
    r.delMod = 100.0f; // 8 ms depth
    r.delModFreq = 5.0f;
    BusRun run (12000);
    // One modulation cycle at 5 Hz lasts 9600 samples, so impulses 3000 apart meet it at different
    // phases.
    for (int i = 0; i < 12000; i += 3000)
        run.echo[(size_t) i] = 1.0f;
    run.through (*bus, r);
    bool differs = false;
    for (size_t i = 0; i < run.left.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (run.left[i]) && std::isfinite (run.right[i]));
        differs = differs || run.left[i] != run.right[i];
    }
    EXPECT_TRUE (differs); // the two lines are modulated in anti-phase
}

TEST (MasterBus, EqualiserAtZeroDecibelsIsBitIdentical)
{
    auto bus = preparedBus();
    Settings r = dry();
    r.eqLowGain = 6.0f; // a band that has been on keeps its coefficients once bypassed
    BusRun warm (kBlock);
    warm.noise (0.5f);
    warm.through (*bus, r);

    // With all gains at zero, the changed frequency and Q must have no effect, nor may anything
    // the filter kept from the warm run leak into the output.
    r.eqLowGain = 0.0f;
    r.eqLowFreq = 300.0f;
    r.eqPeakQ = 4.0f;
    BusRun run (4 * kBlock);
    run.noise (0.5f, 7u);
    // The bus writes into the main pair itself, so the input is copied before the run.
    const auto inLeft = run.left, inRight = run.right;
    run.through (*bus, r);
    EXPECT_TRUE (sameBits (run.left, inLeft));
    EXPECT_TRUE (sameBits (run.right, inRight));
}

TEST (MasterBus, EqualiserPeakBoostsItsFrequency)
{
    auto bus = preparedBus();
    Settings r = dry();
    r.eqPeakGain = 12.0f;
    BusRun run (9600);
    for (int i = 0; i < run.size(); ++i)
        run.left[(size_t) i] = run.right[(size_t) i] = 0.1f * (float) std::sin (2.0 * M_PI * 1000.0 * i / kRate);
    run.through (*bus, r);
    // A sine of amplitude 0.1 has an RMS of 0.1 / sqrt(2). Dividing by that leaves the gain of the
    // equaliser alone, in decibels.
    EXPECT_NEAR (20.0f * std::log10 (tailRms (run.left) / (0.1f / std::sqrt (2.0f))), 12.0f, 0.2f);
}

// A rate change alone must retune the equaliser: the bus prepared again at a new
// rate sounds exactly like one prepared there from the start.
TEST (MasterBus, EqualiserFollowsASampleRateChange)
{
    Settings r = dry();
    r.eqLowGain = -6.0f;
    r.eqHighGain = 4.0f;
    r.eqPeakGain = 9.0f;
    r.eqPeakFreq = 2500.0f;

    auto moved = preparedBus (48000.0);
    BusRun warm (kBlock);
    // The warm run is silent: its purpose is to have the equaliser tuned for 48 kHz with these
    // very settings.
    warm.through (*moved, r);
    // The settings applied afterwards are the same as before, so noticing changed settings is not
    // enough; the new rate itself has to cause the retuning.
    moved->prepare (96000.0);
    auto fresh = preparedBus (96000.0);

    // Both runs use the default seed and so hold the same noise.
    BusRun a (4 * kBlock), b (4 * kBlock);
    a.noise (0.3f);
    b.noise (0.3f);
    a.through (*moved, r);
    b.through (*fresh, r);
    EXPECT_TRUE (sameBits (a.left, b.left));
    EXPECT_TRUE (sameBits (a.right, b.right));
}

TEST (MasterBus, CompressorBypassCases)
{
    struct Case
    {
        float ratio, out, mix;
    };
    // Ratio 1 with no make-up bypasses whatever the threshold, knee and mix;
    // mix 0 with the compressor on gives a gain of exactly 1.
    const Case kCases[] = { { 1.0f, 0.0f, 50.0f }, { 4.0f, 0.0f, 0.0f }, { 8.0f, 6.0f, 0.0f } };
    for (const auto& c : kCases)
    {
        auto bus = preparedBus();
        // A threshold of -48 dB under full-scale noise makes the compressor work hard whenever it
        // is on, so a bypass that is not exact would show at once.
        Settings r = compressor (-48.0f, c.ratio, 24.0f, c.out);
        r.cmpScHp = 200.0f;
        r.cmpMix = c.mix;
        BusRun run (4 * kBlock);
        run.noise (1.0f);
        const auto inLeft = run.left, inRight = run.right;
        // In the last case mix 0 must cancel the 6 dB of make-up as well as the reduction.
        run.through (*bus, r);
        EXPECT_TRUE (sameBits (run.left, inLeft)) << c.ratio << " " << c.out << " " << c.mix;
        EXPECT_TRUE (sameBits (run.right, inRight));
    }
}

TEST (MasterBus, CompressorReducesAboveThresholdByItsRatio)
{
    struct Case
    {
        float knee, out, expectDb;
    };
    // A steady 0 dBFS peak sine, threshold -20 dB, ratio 4: 15 dB of reduction,
    // plus the make-up; a knee narrower than the overshoot changes nothing.
    const Case kCases[] = { { 0.0f, 0.0f, -15.0f }, { 6.0f, 0.0f, -15.0f }, { 0.0f, 6.0f, -9.0f } };
    for (const auto& c : kCases)
    {
        auto bus = preparedBus();
        Settings r = compressor (-20.0f, 4.0f, c.knee, c.out);
        // A fast attack with a release of 1000 ms holds the gain nearly still over the 10 ms
        // period of the 100 Hz tone, so the output stays close to a sine.
        r.cmpAttack = 1.0f;
        r.cmpRelease = 1000.0f;
        BusRun run (24000);
        for (int i = 0; i < run.size(); ++i)
            run.left[(size_t) i] = run.right[(size_t) i] = (float) std::sin (2.0 * M_PI * 100.0 * i / kRate);
        run.through (*bus, r);
        // For a sine, RMS times sqrt(2) is the peak, and full scale is 0 dB, so the result is
        // directly the gain applied.
        const float peakDb = 20.0f * std::log10 (tailRms (run.left) * std::sqrt (2.0f));
        EXPECT_NEAR (peakDb, c.expectDb, 0.3f) << c.knee << " " << c.out;
    }
}

TEST (MasterBus, RoomDecayAndDampingAreClamped)
{
    struct Case
    {
        float decay, sameAs;
    };
    const Case kCases[] = { { 0.05f, 0.1f }, { 30.0f, 20.0f }, { -1.0f, 0.1f } };
    for (const auto& c : kCases)
    {
        // Bus a gets values outside the range and bus b the limits they should act as; the
        // resulting coefficients are then compared.
        auto a = preparedBus(), b = preparedBus();
        Settings r;
        r.revDecay = c.decay;
        r.revDamp = 200.0f;
        a->apply (r);
        r.revDecay = c.sameAs;
        r.revDamp = 95.0f;
        b->apply (r);
        for (int k = 0; k < Bus::kCombs; ++k)
        {
            EXPECT_EQ (a->combFeedback (1, k), b->combFeedback (1, k)) << c.decay;
            EXPECT_LE (a->combFeedback (0, k), 0.98f);
            EXPECT_FLOAT_EQ (a->combDamping (0, k), 0.95f);
        }
    }
    auto longest = preparedBus();
    Settings r;
    r.revDecay = 20.0f;
    longest->apply (r);
    // The unclamped value would be about 0.9898.
    EXPECT_FLOAT_EQ (longest->combFeedback (0, 0), 0.98f); // 10^(-0.0891 / 20) would exceed it
}

TEST (MasterBus, RoomRingsOnBothSidesAndDecays)
{
    auto bus = preparedBus();
    Settings r;
    r.delLevel = 0.0f;
    r.revPredelay = 10.0f;
    BusRun run (48000);
    run.room[0] = 1.0f;
    run.through (*bus, r);
    // front needs at least one sample that is not silent, so the room must have sounded by the end
    // of the run.
    const auto firstLeft = nonZero (run.left).front().first;
    EXPECT_GE (firstLeft, 480); // pre-delay 10 ms
    EXPECT_GT (std::abs (run.right[4000]) + std::abs (run.left[4000]), 0.0f);
    EXPECT_FALSE (sameBits (run.left, run.right)); // the right side is 3.7 % longer
    // The last quarter starts at 0.75 s, where a decay of 60 dB in 1.6 s has lost about 28 dB.
    EXPECT_LT (tailRms (run.left), 0.01f);
}

TEST (MasterBus, GateFadesTheRoomAfterItsHoldAndReopens)
{
    auto bus = preparedBus();
    Settings r;
    r.delLevel = 0.0f;
    r.revGate = 10.0f; // hold 480 samples
    // The gate envelope falls from 1 to 0.001 in about 13800 samples (x 0.9995 each).
    const int quietFrom = (int) std::ceil (std::log (0.001) / std::log (0.9995));
    // 13813 samples for the envelope to fall, 480 of hold, then 3000 for the gain itself to fade.
    BusRun run (quietFrom + 480 + 3000);
    run.room[0] = 1.0f;
    run.through (*bus, r, 1);
    EXPECT_LT (bus->gateGain(), 0.01f);

    // Ends just before the envelope reaches 0.001, so the gate must not have begun to close and
    // its gain is still exactly 1.
    BusRun open (quietFrom - 10);
    open.room[0] = 1.0f;
    auto reopened = preparedBus();
    open.through (*reopened, r);
    EXPECT_EQ (reopened->gateGain(), 1.0f);

    BusRun again (2000);
    again.room[0] = 1.0f;
    // This is the bus whose gate has closed, not a new one, so the hit has to open it again.
    again.through (*bus, r);
    EXPECT_GT (bus->gateGain(), 0.95f); // comes back as soon as the envelope rises

    r.revGate = 0.0f;
    auto never = preparedBus();
    // The old run serves again: its room send still holds the impulse, and the samples already in
    // its main pair do not matter because only the gate is checked.
    run.through (*never, r);
    EXPECT_EQ (never->gateGain(), 1.0f);
}

TEST (MasterBus, EmptyBlockAndResetLeaveNothingBehind)
{
    auto bus = preparedBus();
    bus->setEchoLength (100);
    Settings r;
    // Only 50 of the 100 samples of echo delay pass here, so the return is still inside the bus
    // when the empty block comes.
    BusRun hit (50);
    hit.echo[0] = hit.room[0] = 1.0f;
    hit.through (*bus, r);

    float none = 0.0f;
    bus->process (&none, &none, &none, &none, 0); // touches nothing
    BusRun next (200);
    // The twin gets the same calls except for the empty block, so any difference comes from that
    // block.
    auto twin = preparedBus();
    twin->setEchoLength (100);
    BusRun twinHit (50);
    twinHit.echo[0] = twinHit.room[0] = 1.0f;
    twinHit.through (*twin, r);
    BusRun twinNext (200);
    next.through (*bus, r);
    twinNext.through (*twin, r);
    EXPECT_TRUE (sameBits (next.left, twinNext.left));
    // The echo of the hit is due 100 samples after it: 50 in the first run and 50 in this one.
    EXPECT_FLOAT_EQ (next.left[50], 0.7f);

    bus->reset();
    // Much longer than the echo of 100 samples, so leftovers in the echo or room would have time
    // to come out.
    BusRun silent (20000);
    silent.through (*bus, r);
    EXPECT_TRUE (nonZero (silent.left).empty());
    EXPECT_TRUE (nonZero (silent.right).empty());
    EXPECT_EQ (bus->gateGain(), 1.0f);
}

TEST (MasterBus, UnpreparedBusLeavesThePairAlone)
{
    Bus bus;
    BusRun run (64);
    // The echo send is not silent, so an unprepared bus has something it could wrongly add to the
    // main pair.
    run.echo[0] = 1.0f;
    run.noise (0.5f);
    const auto in = run.left;
    run.through (bus, Settings {});
    EXPECT_TRUE (sameBits (run.left, in));
}

// Short bursts into both sends, far enough apart for the returns to fall
// asleep in between: in blocks of 64, 4096 or uneven sizes the bus gives the
// same samples, so the returns sleep and wake on samples of their own.
TEST (MasterBus, TheReturnsSleepAndWakeOnTheSameSampleAtAnyBlockSize)
{
    constexpr int kLength = 6 * 48000;
    Settings r;
    // Without feedback the echo repeats once, and the short decay lets the room die away well
    // within the two seconds or so between bursts.
    r.delFeedback = 0.0f;
    r.revDecay = 0.3f;
    auto render = [&] (const std::vector<int>& blocks) {
        auto bus = preparedBus();
        BusRun run (kLength);
        // The second burst begins 9 samples into a block of 64, so waking only at block borders
        // would be heard as a difference.
        for (const int at : { 100, 2 * 48000 + 777, 4 * 48000 + 4000 })
            for (int i = 0; i < 200; ++i)
                run.echo[(size_t) (at + i)] = run.room[(size_t) (at + i)] = 0.5f * std::sin (0.05f * (float) i);
        for (int at = 0, k = 0; at < kLength; ++k)
        {
            // The sizes are taken in turn and start over: 64, 4096, 17 and 511 repeat every 4688
            // samples. The last block is cut to fit the run.
            const int n = std::min (blocks[(size_t) k % blocks.size()], kLength - at);
            bus->apply (r);
            bus->process (&run.echo[(size_t) at], &run.room[(size_t) at], &run.left[(size_t) at], &run.right[(size_t) at], n);
            at += n;
        }
        return run;
    };
    const BusRun reference = render ({ 64 });
    // Sample 96700 lies 77 before the second burst. Exactly zero, not merely quiet, shows that the
    // returns have stopped.
    EXPECT_EQ (reference.left[(size_t) (2 * 48000 + 700)], 0.0f) << "asleep before the second burst";
    for (const auto& blocks : { std::vector<int> { 4096 }, std::vector<int> { 512 }, std::vector<int> { 64, 4096, 17, 511 } })
    {
        SCOPED_TRACE (testing::Message() << "first block " << blocks.front() << " of " << blocks.size());
        const BusRun run = render (blocks);
        EXPECT_TRUE (run.left == reference.left && run.right == reference.right) << "sample for sample";
    }
}
