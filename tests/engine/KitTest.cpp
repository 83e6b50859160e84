// The kit: choke groups, transposition, retrigs, LFO routing between tracks,
// output routing, neighbour effects, pad notes and machine requests.
#include "engine/EngineHarness.h"
#include "engine/Pattern.h"
#include "machines/MachineRegistry.h"
#include "machines/ParamLaw.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Drives a kit without an audio device: a test sets track parameters through the harness, puts
// probe machines into voices, triggers hits and renders blocks. It then checks the rendered audio
// and what the probes logged, which is the hit count, the parameters and the tempo they were
// struck with. A hit aimed at by another track's HOLD LFO may wait for the other hits of its
// sample, so those tests render one sample before they read the log. Track indices in the code
// count from 0, while "lfot" and the failure messages count from 1.
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

// The nine output pairs of a render, with a mask of the enabled ones.
struct Outputs
{
    std::array<Stereo, Kit::kOutputs> pairs;
    std::vector<float> delay, reverb;

    Outputs (int n) : delay ((size_t) n, 0.0f), reverb ((size_t) n, 0.0f)
    {
        // The array makes its pairs without a length, so they get their n samples here.
        for (auto& p : pairs)
            p = Stereo (n);
    }
};

class KitTest : public ::testing::Test
{
protected:
    EngineHarness h;
    Kit kit;
    // The probe of track t writes into logs[t], so a test can read a hit without looking at the
    // audio.
    std::array<ProbeLog, Kit::kTracks> logs;

    void SetUp() override
    {
        h.bindKit (kit);
        kit.prepare (kRate, kBlock);
        kit.setTempo (120.0);
    }

    // Puts a pair straight into a voice, without a machine request. The reference is taken before
    // the move, since the voice owns the pair afterwards; it is good while that pair lives. The
    // pair is swapped in at four times the kit's rate and block length, 192000 Hz and 2048
    // samples.
    MachinePair& give (int track, std::unique_ptr<MachinePair> pair)
    {
        MachinePair& p = *pair;
        swapIn (kit.voice (track), std::move (pair), kRate * 4, kBlock * 4);
        return p;
    }

    MachinePair& giveProbe (int track, ProbeMachine::Settings s = {})
    {
        return give (track, probePair (logs[(size_t) track], s));
    }

    // A tone that does not end by itself, so when it is silent something has choked, cut or reset
    // it.
    static ProbeMachine::Settings endlessTone()
    {
        ProbeMachine::Settings s;
        s.endless = true;
        return s;
    }

    // Renders n samples in blocks; outputs outside `enabled` stay absent.
    Outputs render (int n, unsigned enabled = 1u)
    {
        Outputs out (n);
        // The last block takes what is left: 1000 samples render as 512 and then 488, so a length
        // need not be a multiple of kBlock.
        for (int pos = 0; pos < n; pos += kBlock)
        {
            const int len = std::min (kBlock, n - pos);
            Kit::Destination dest[Kit::kOutputs];
            // Bit o of the mask enables output o: 1 is the main pair alone, and 1 | (1 << 2) = 5
            // adds output 2.
            for (int o = 0; o < Kit::kOutputs; ++o)
                if ((enabled >> o) & 1u)
                    dest[o] = { out.pairs[(size_t) o].left.data() + pos, out.pairs[(size_t) o].right.data() + pos };
            kit.render (dest, out.delay.data() + pos, out.reverb.data() + pos, len, nullptr);
        }
        return out;
    }

    // The LFO of track `source` in HOLD on SYN A of track `aim` (1..16, 17 ALL).
    void holdSynA (int source, float aim)
    {
        // The aim counts tracks from 1, so holdSynA (2, 1.0f) puts the LFO of index 2 on the track
        // of index 0. At full depth the held value scales that track's "p1".
        h.set (source, "lfop", 24.0f);
        h.set (source, "lfod", 127.0f);
        h.set (source, "lfos", 90.0f);
        h.set (source, "lfou", 2.0f);
        h.set (source, "lfot", aim);
    }

    // Both machines of the pair must exist, as neither pointer is tested. One active machine is
    // enough to count as sounding.
    static bool sounds (const MachinePair& p) { return p.machines[0]->isActive() || p.machines[1]->isActive(); }
};
} // namespace

TEST_F (KitTest, ChokeGroupsWorkBothWaysAndOffIsExempt)
{
    h.set (0, "choke", 2.0f);
    h.set (1, "choke", 2.0f);
    h.set (2, "choke", 0.0f); // "Off"
    MachinePair& a = giveProbe (0, endlessTone());
    MachinePair& b = giveProbe (1, endlessTone());
    MachinePair& off = giveProbe (2, endlessTone());

    kit.trigger (0, 1.0f, nullptr, 0, nullptr);
    kit.trigger (2, 1.0f, nullptr, 0, nullptr);
    // Both tones must be running before the choke, or the silence of track index 0 would prove
    // nothing.
    render (480);

    kit.trigger (1, 1.0f, nullptr, 0, nullptr);
    // A choked pair has to be inactive after these 64 samples, so a fade may take no longer than
    // that.
    render (64);
    EXPECT_FALSE (sounds (a)) << "track 1 chokes track 0";
    EXPECT_TRUE (sounds (b));
    EXPECT_TRUE (sounds (off)) << "a track without group is never choked";

    kit.trigger (0, 1.0f, nullptr, 0, nullptr);
    render (64);
    EXPECT_FALSE (sounds (b)) << "and back: track 0 chokes track 1";
    EXPECT_TRUE (sounds (a));

    kit.trigger (2, 1.0f, nullptr, 0, nullptr);
    render (64);
    EXPECT_TRUE (sounds (a)) << "a track without group chokes nothing";
}

TEST_F (KitTest, TransposingByAnOctaveDoublesALogarithmicPitchAndAddsTwelveSemitones)
{
    struct Case
    {
        const char* name;
        ParamSpec pitch;
        float knob;
        float expected; // physical value after +12 semitones
    };
    // 50 to 800 Hz is four octaves, so knob 0.25 stands at 100 Hz and an octave more is 200. Knob
    // 0.9 is about 606 Hz, whose double lies past the range and stops at 800. In semitones, knob
    // 0.5 of -24 to 24 is 0, and the shift gives 12.
    const Case kCases[] = {
        { "log", { "pitch", "Pitch", "PITCH", 0.5f, ParamUnit::Hertz, 50.0f, 800.0f, true }, 0.25f, 200.0f },
        { "log at the top", { "pitch", "Pitch", "PITCH", 0.5f, ParamUnit::Hertz, 50.0f, 800.0f, true }, 0.9f, 800.0f },
        { "semitones", { "pitch", "Tune", "TUNE", 0.5f, ParamUnit::Semitones, -24.0f, 24.0f }, 0.5f, 12.0f },
    };

    for (int i = 0; i < 3; ++i)
    {
        const Case& c = kCases[i];
        ProbeMachine::Settings s;
        s.layout = probeLayout (c.pitch);
        // Each case has a track and a log of its own, index 3 to 5, so no earlier hit can stand in
        // for the one under test.
        MachinePair& pair = giveProbe (3 + i, s);
        h.set (3 + i, "p1", c.knob);

        kit.triggerTransposed (3 + i, 1.0f, 12.0f, nullptr);
        const ProbeLog& log = logs[(size_t) (3 + i)];
        // The log holds the normalised value, which is turned back into Hz or semitones. The
        // tolerance grows with the expected value, since an error in a logarithmic pitch is
        // relative.
        EXPECT_NEAR (physicalValue (c.pitch, log.params[0]), c.expected, c.expected * 1e-4f + 1e-4f) << c.name;

        kit.trigger (3 + i, 1.0f, nullptr, 0, nullptr);
        EXPECT_NEAR (log.params[0], c.knob, 1e-6f) << c.name << ": the transposition lasts one hit";
        (void) pair;
    }
}

TEST_F (KitTest, ARetrigCountOfThreeGivesExactlyThreeExtraHitsOneIntervalApart)
{
    // An impulse gives one sharp peak per hit, so onsets can be counted and timed to the sample.
    ProbeMachine::Settings impulse;
    impulse.sound = ProbeMachine::Sound::Impulse;
    impulse.amplitude = 1.0f;
    giveProbe (0, impulse);
    h.set (0, "rtrg", 3.0f);
    h.set (0, "rtim", 3.0f); // 1/4 step: 1500 samples at 120 BPM and 48 kHz

    kit.trigger (0, 1.0f, nullptr, 0, nullptr);
    // The three retrigs are due within 4500 samples. The rest of the 24000 would show a fourth
    // one.
    const Outputs out = render (24000);
    const auto& x = out.pairs[0].left;

    // The level at the output depends on the track's gains, so the threshold is half the measured
    // peak. An onset is a step from below it to at or above it.
    const float threshold = 0.5f * peak (x);
    std::vector<int> onsets;
    for (size_t i = 1; i < x.size(); ++i)
        if (std::abs (x[i]) >= threshold && std::abs (x[i - 1]) < threshold)
            onsets.push_back ((int) i);

    ASSERT_EQ (onsets.size(), 4u);
    // Gaps are compared instead of positions, so a constant delay on the way to the output does
    // not matter.
    for (size_t k = 1; k < onsets.size(); ++k)
        EXPECT_EQ (onsets[k] - onsets[k - 1], 1500);
    // Retrigs count as triggers: one hit and three repeats make 4, in the voice as in the probe.
    EXPECT_EQ (kit.voice (0).getTriggerCount(), 4);
    EXPECT_EQ (logs[0].triggers, 4);
}

TEST_F (KitTest, TwoLfosOnOneDestinationMultiply)
{
    giveProbe (2);
    h.set (2, "p1", 0.8f);
    for (int source : { 0, 1 })
    {
        h.set (source, "lfot", 3.0f);  // track 3 (index 2)
        h.set (source, "lfop", 24.0f); // SYN A
        h.set (source, "lfod", 64.0f);
        // Speeds and shapes differ so that the two LFOs hold different values. With equal ones, a
        // product could not be told from one LFO applied twice.
        h.set (source, "lfos", source == 0 ? 100.0f : 60.0f);
        h.set (source, "lfo1", source == 0 ? 0.0f : 1.0f); // TRI, SAW
    }

    render (1000); // the hit falls between two routings: it takes the LFOs' values on its sample
    const float a = kit.voice (0).lfoValueNow(), b = kit.voice (1).lfoValueNow();
    // An LFO still at 1 would leave the product unchanged and hide a missing factor, so both must
    // have moved first.
    ASSERT_LT (a, 0.99f);
    ASSERT_LT (b, 0.99f);

    kit.trigger (2, 1.0f, nullptr, 0, nullptr);
    EXPECT_NEAR (logs[2].params[0], 0.8f * a * b, 1e-5f);
}

// A HOLD LFO on its own track's SYN A: each hit, at uneven gaps, plays with the
// value the LFO holds from that very hit, not the one held from the hit before.
TEST_F (KitTest, EachHitTakesTheValueItsOwnHoldLfoHoldsFromThatHit)
{
    giveProbe (0);
    h.set (0, "p1", 0.8f);
    h.set (0, "lfop", 24.0f); // SYN A, own track
    h.set (0, "lfod", 127.0f);
    h.set (0, "lfos", 90.0f);
    h.set (0, "lfou", 2.0f); // HOLD
    render (kBlock);

    const int kGaps[] = { 700, 2900, 1300, 5100, 333 };
    // 1 is the value of an LFO that changes nothing, so the first hit must differ from that too.
    float previous = 1.0f;
    for (const int gap : kGaps)
    {
        kit.trigger (0, 1.0f, nullptr, 0, nullptr);
        // An LFO on its own track needs no other hit, so the value is in the log as soon as the
        // trigger returns. It is read before the render that lets the LFO report what it holds.
        const float taken = logs[0].params[0];
        render (gap);
        const float held = kit.voice (0).lfoValueNow();
        EXPECT_NEAR (taken, 0.8f * held, 1e-6f) << "after a gap of " << gap << " (the hit before held " << previous << ")";
        // Without this, an LFO stuck on one value would pass the comparison above.
        EXPECT_GT (std::abs (held - previous), 1e-3f) << "each hit holds a value of its own";
        previous = held;
    }
}

// Hits on one sample in any order, as MIDI notes may come: a track that another
// track's HOLD LFO aims at (or ALL) plays with the value that LFO holds from
// its own hit on that sample, whether it is hit before or after it.
TEST_F (KitTest, HitsOnOneSampleTakeTheHoldLfoValueOfThatSampleInAnyOrder)
{
    struct Case
    {
        const char* name;
        float aim; // "lfot" of track 3: track 1, track 5 or ALL
        int firstTrack, lastTrack;
    };
    const Case kCases[] = {
        { "track 1, in track order", 1.0f, 0, 4 }, { "track 1, backwards", 1.0f, 4, 0 },
        { "track 5, in track order", 5.0f, 0, 4 }, { "track 5, backwards", 5.0f, 4, 0 },
        { "ALL, in track order", 17.0f, 0, 4 },    { "ALL, backwards", 17.0f, 4, 0 },
    };
    // Index 2 carries the LFO. Indices 0 and 4 lie on either side of it, one hit before it and the
    // other after.
    for (const int t : { 0, 2, 4 })
    {
        giveProbe (t);
        h.set (t, "p1", 0.8f);
    }
    h.set (2, "lfop", 24.0f); // SYN A
    h.set (2, "lfod", 127.0f);
    h.set (2, "lfos", 90.0f);
    h.set (2, "lfou", 2.0f); // HOLD

    for (const Case& c : kCases)
    {
        SCOPED_TRACE (c.name);
        h.set (2, "lfot", c.aim);
        // A block with the new aim passes before the first hit, so the routing is in place when
        // the hits arrive.
        render (kBlock);

        for (const int gap : { 700, 2900, 1300, 3100 })
        {
            // The LFO's track is hit in the middle. The first track's hit comes before the value
            // exists and the last one's after it; the backwards cases swap the two.
            for (const int t : { c.firstTrack, 2, c.lastTrack })
                kit.trigger (t, 1.0f, nullptr, 0, nullptr);
            // One sample is enough to settle the waiting hits, and HOLD keeps the value readable
            // afterwards.
            render (1);
            const float held = kit.voice (2).lfoValueNow();
            for (const int t : { 0, 4 })
            {
                // Tracks the LFO does not aim at are skipped: aim 5 checks index 4 alone, aim 17
                // checks both. The aims are small whole numbers, so comparing floats for equality
                // is exact.
                if (c.aim == 17.0f || c.aim == (float) (t + 1))
                {
                    EXPECT_NEAR (logs[(size_t) t].params[0], 0.8f * held, 1e-6f) << "track " << t + 1 << " after a gap of " << gap;
                }
            }
            render (gap);
        }
    }
}

// A hit waiting for a HOLD LFO aimed at its track that a later hit of its sample
// chokes still takes the value the LFO holds at that sample, and is choked after.
TEST_F (KitTest, AWaitingHitChokedByALaterHitOfItsSampleTakesTheHeldValueThenStops)
{
    MachinePair& waiting = giveProbe (0, endlessTone());
    giveProbe (1, endlessTone());
    giveProbe (2);
    h.set (0, "p1", 0.8f);
    h.set (0, "choke", 2.0f);
    h.set (1, "choke", 2.0f);
    holdSynA (2, 1.0f);
    render (kBlock);
    for (const int gap : { 700, 2900, 1300 })
    {
        // The order matters: index 0 waits for the LFO, index 1 chokes it while it waits, and
        // index 2 then supplies the value. A choke that dropped the waiting hit would leave an old
        // value in the log.
        for (const int t : { 0, 1, 2 })
            kit.trigger (t, 1.0f, nullptr, 0, nullptr);
        render (1);
        EXPECT_NEAR (logs[0].params[0], 0.8f * kit.voice (2).lfoValueNow(), 1e-6f) << "after a gap of " << gap;
        // The value is checked after one sample, the silence after 64 more, which give the choke
        // time to finish.
        render (64);
        EXPECT_FALSE (sounds (waiting)) << "track 2 chokes track 1, after a gap of " << gap;
        render (gap);
    }
}

// A hit waiting for a HOLD LFO aimed at its track still waits through the calls
// a block makes before the rest of its sample's hits are in: the tempo call and
// the cut of endless sounds at a transport stop. It takes the value held at its
// sample, keeps its sample's tempo and, at a stop, is cut once it has played.
TEST_F (KitTest, AWaitingHitTakesTheHeldValueThroughTheTempoCallAndTheCutOfEndlessSounds)
{
    struct Case
    {
        const char* name;
        // Called between the waiting hit and the hit of the LFO's track. The lambdas capture
        // nothing, so they convert to a plain function pointer.
        void (*between) (Kit&);
        bool cut;
    };
    const Case kCases[] = {
        { "a tempo call", [] (Kit& k) { k.setTempo (90.0); }, false },
        { "the cut of endless sounds", [] (Kit& k) { k.cutEndless(); }, true },
    };
    MachinePair& waiting = giveProbe (0, endlessTone());
    giveProbe (2);
    h.set (0, "p1", 0.8f);
    holdSynA (2, 1.0f);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE (c.name);
        render (kBlock);
        for (const int gap : { 700, 2900, 1300 })
        {
            // The tempo case leaves the kit at 90, so the tempo is put back before each hit. The
            // log must then show 120, not the 90 set while the hit waits.
            kit.setTempo (120.0);
            kit.trigger (0, 1.0f, nullptr, 0, nullptr);
            c.between (kit);
            kit.trigger (2, 1.0f, nullptr, 0, nullptr);
            render (1);
            EXPECT_NEAR (logs[0].params[0], 0.8f * kit.voice (2).lfoValueNow(), 1e-6f) << "after a gap of " << gap;
            EXPECT_EQ (logs[0].tempo, 120.0) << "the tempo of its sample, after a gap of " << gap;
            render (64);
            // The tempo call must leave the endless tone sounding; the cut must have silenced it
            // by now.
            EXPECT_EQ (sounds (waiting), ! c.cut) << "after a gap of " << gap;
            render (gap);
        }
    }
}

TEST_F (KitTest, AnOutputWhoseBusIsDisabledFallsBackToTheMainPair)
{
    giveProbe (3, endlessTone());
    h.set (3, "out", 2.0f); // "OUT 2"
    kit.trigger (3, 1.0f, nullptr, 0, nullptr);

    const Outputs disabled = render (2048, 1u);
    EXPECT_GT (peak (disabled.pairs[0].left), 0.1f);

    // The tone is endless, so it needs no second hit. Mask 5 enables the main pair and output 2,
    // and the exact zero below shows that nothing of the track stays in the main pair.
    const Outputs enabled = render (2048, 1u | (1u << 2));
    EXPECT_GT (peak (enabled.pairs[2].left), 0.1f);
    EXPECT_EQ (peak (enabled.pairs[0].left), 0.0f);
}

TEST_F (KitTest, ANeighbourEffectTrackHearsThePrecedingTrackIncludingTheWrapFromTrack16)
{
    // The second case wraps: the effect on index 0 hears index 15.
    const std::pair<int, int> kCases[] = { { 0, 1 }, { 15, 0 } };
    for (auto [source, effect] : kCases)
    {
        giveProbe (source, endlessTone());
        ProbeLog effectLog;
        give (effect, neighbourPair (effectLog, true));
        h.set (effect, "p1", 1.0f);
        // A delay send above zero, so the silent delay bus checked below means the send was held
        // back, not that it was off.
        h.set (source, "del", 50.0f);

        kit.trigger (source, 1.0f, nullptr, 0, nullptr);
        EXPECT_EQ (effectLog.triggers, 1) << "a note-following effect restarts on the source's hits";
        const Outputs through = render (4096);
        // The peak is taken from sample 2048 on, which leaves the first half of the render for
        // levels to settle.
        EXPECT_GT (peak (through.pairs[0].left, 2048), 0.1f) << source;
        EXPECT_EQ (peak (through.delay), 0.0f) << "a track feeding an effect sends nothing";

        h.set (effect, "p1", 0.0f); // the effect follows its knob between hits
        const Outputs shut = render (4096);
        EXPECT_LT (peak (shut.pairs[0].left, 2048), 0.01f * peak (through.pairs[0].left, 2048))
            << source << ": the source is heard only through the effect";

        // Index 0 is the source of the first round and the effect of the second, so its send,
        // machine and sound are put back between them.
        h.set (source, "del", 0.0f);
        giveProbe (effect);
        kit.voice (source).reset();
        kit.voice (effect).reset();
    }
}

TEST_F (KitTest, PadNotesMapToSlotsAndANoteOnTwoSlotsPlaysBoth)
{
    // Without any setting the 16 slots take the notes 36 to 51 in order, and a note of no slot
    // gives -1.
    EXPECT_EQ (kit.slotForNote (36), 0);
    EXPECT_EQ (kit.slotForNote (51), 15);
    EXPECT_EQ (kit.slotForNote (52), -1);

    kit.setNote (3, 60);
    kit.setNote (7, 60);
    kit.setNote (16, 61);  // no such slot
    kit.setNote (-1, 61);
    kit.setNote (9, 200);  // clamped
    // Slots 3 and 7 both have note 60 now. The lookup names the lowest one, while triggerNote
    // below plays both.
    EXPECT_EQ (kit.slotForNote (60), 3);
    EXPECT_EQ (kit.slotForNote (61), -1);
    EXPECT_EQ (kit.noteOfSlot (9), 127);

    giveProbe (3);
    giveProbe (7);
    seq::Pattern pattern;
    // Lock 0 belongs to "p1", which the probe logs as params[0]. It is set on track index 7 alone.
    pattern.tracks[7].patternLocks.set (0, 0.9f);
    kit.triggerNote (60, 0.5f, &pattern);
    EXPECT_EQ (logs[3].triggers, 1);
    EXPECT_EQ (logs[7].triggers, 1);
    EXPECT_NEAR (logs[7].params[0], 0.9f, 1e-6f) << "each slot plays with its own track's pattern locks";
}

TEST_F (KitTest, AMachineRequestIsRefusedWhileAPairWaitsOrIsRetiredNotWhileOneFades)
{
    // Takes the first machine that has a factory, as entries of the registry may have none.
    int machine = -1;
    for (int i = 0; i < MachineRegistry::count() && machine < 0; ++i)
        if (MachineRegistry::get (i).factory != nullptr)
            machine = i;
    ASSERT_GE (machine, 0) << "the factory table has no machine";

    int hooked = -1;
    kit.pairCreated = [&] (int track, MachinePair& pair) {
        hooked = track;
        EXPECT_EQ (pair.index, machine);
    };

    giveProbe (4, endlessTone());
    kit.trigger (4, 1.0f, nullptr, 0, nullptr);
    render (512);

    EXPECT_TRUE (kit.requestMachine (4, machine));
    EXPECT_EQ (hooked, 4);
    EXPECT_FALSE (kit.requestMachine (4, machine)) << "one pending pair at a time";
    // The block start moves the waiting pair into the voice. That frees the place for a next
    // request, though the old pair is still fading.
    kit.beginBlock();
    EXPECT_EQ (kit.voice (4).getMachineId(), machine);
    EXPECT_TRUE (kit.voice (4).isActive()) << "the old pair fades out";
    EXPECT_TRUE (kit.requestMachine (4, machine)) << "a fading pair does not hold the next one back";
    kit.beginBlock();

    // The fades end within this block. The replaced pairs are then retired but still held, and
    // that blocks a request until collectRetired.
    render (512);
    // Cleared so that a hook call made by the refused request would show.
    hooked = -1;
    EXPECT_FALSE (kit.requestMachine (4, machine)) << "the retired pairs are not collected yet";
    EXPECT_EQ (hooked, -1) << "a refused request builds nothing";
    kit.collectRetired();
    EXPECT_TRUE (kit.requestMachine (4, machine));
}

TEST_F (KitTest, ALadderOnTheFirstTrackFollowsTheHitsOfTheLastTrack)
{
    const int ladder = MachineRegistry::indexOfId ("nb_ladder");
    ASSERT_GE (ladder, 0);

    for (float follow : { 1.0f, 0.0f })
    {
        // A request needs a free place: beginBlock takes the pair in, and collectRetired clears
        // what it replaced, so that the next round's request is accepted.
        ASSERT_TRUE (kit.requestMachine (0, ladder));
        kit.beginBlock();
        kit.collectRetired();
        giveProbe (15, endlessTone());
        h.set (0, "p7", 1.0f);   // VCA: the ladder is silent until its envelope starts
        h.set (0, "p8", follow); // follow the preceding track's hits
        render (kBlock);         // the effect takes its knobs

        kit.trigger (15, 1.0f, nullptr, 0, nullptr);
        const Outputs out = render (2048);
        if (follow > 0.5f)
            EXPECT_GT (peak (out.pairs[0].left), 0.05f) << "a hit of track 16 restarts the ladder on track 1";
        else
            EXPECT_LT (peak (out.pairs[0].left), 1e-3f) << "without follow the ladder stays shut";

        // The tone is endless and the ladder's envelope may still be open. Both are stopped, or
        // the round without follow could hear sound left from this one.
        kit.voice (15).reset();
        kit.voice (0).reset();
        kit.collectRetired();
    }
}

TEST_F (KitTest, ACapturedTrackIsRecordedSeparatelyAndStillReachesItsOutput)
{
    giveProbe (2, endlessTone());
    giveProbe (4, endlessTone());
    kit.trigger (2, 1.0f, nullptr, 0, nullptr);

    const int n = 2048;
    Stereo main (n), capture (n);
    Kit::Destination outputs[Kit::kOutputs];
    outputs[0] = { main.left.data(), main.right.data() };
    Kit::Destination captures[Kit::kTracks];
    captures[2] = { capture.left.data(), capture.right.data() };
    for (int pos = 0; pos < n; pos += kBlock)
    {
        // Entries in use move on with the block. The others stay as constructed and so count as
        // absent.
        Kit::Destination o[Kit::kOutputs] = { { outputs[0].left + pos, outputs[0].right + pos } };
        Kit::Destination c[Kit::kTracks];
        c[2] = { captures[2].left + pos, captures[2].right + pos };
        kit.render (o, nullptr, nullptr, kBlock, c);
        // This hit comes after the second block has been rendered, so track index 4 sounds from
        // sample 1024 on.
        if (pos == kBlock)
            kit.trigger (4, 1.0f, nullptr, 0, nullptr);
    }

    EXPECT_GT (peak (capture.left), 0.1f);
    // Up to sample 1024 the captured track plays alone, so main and capture must agree exactly.
    // The peaks below start at 1536, one block after the second track came in.
    for (int i = 0; i < 2 * kBlock; ++i)
        ASSERT_EQ (main.left[(size_t) i], capture.left[(size_t) i]) << i;
    EXPECT_GT (peak (main.left, 3 * kBlock), peak (capture.left, 3 * kBlock)) << "the uncaptured track goes to main only";
}

TEST_F (KitTest, EndlessRetrigsStopWhenTheTrackIsChokedOrPlaybackCutsEndlessSounds)
{
    // The first round stops the retrigs by a choke from the other track of the group, the second
    // by cutEndless.
    for (int way = 0; way < 2; ++way)
    {
        giveProbe (5);
        giveProbe (6);
        h.set (5, "rtrg", 17.0f); // "INF"
        h.set (5, "rtim", 3.0f);  // 1/4 step
        h.set (5, "choke", 1.0f);
        h.set (6, "choke", 1.0f);

        kit.trigger (5, 1.0f, nullptr, 0, nullptr);
        render (6000);
        // The voice's count is compared with itself after the stop, so hits from the round before
        // do not matter.
        const int counted = kit.voice (5).getTriggerCount();
        EXPECT_EQ (logs[5].triggers, 5) << "a hit and four retrigs, one every 1500 samples";

        if (way == 0)
            kit.trigger (6, 1.0f, nullptr, 0, nullptr);
        else
            kit.cutEndless();
        render (6000);
        EXPECT_EQ (kit.voice (5).getTriggerCount(), counted) << (way == 0 ? "choke" : "cut");
        // The probe's log keeps counting, and the next round expects 5 again.
        logs[5] = {};
    }
}

TEST_F (KitTest, AnLfoOnItsOwnSilentTrackStandsStillWhileOneOnAnotherTrackRuns)
{
    for (int source : { 0, 1 })
    {
        h.set (source, "lfop", 2.0f); // FLTF
        h.set (source, "lfod", 127.0f);
        h.set (source, "lfos", 127.0f);
    }
    h.set (1, "lfot", 1.0f); // track 1 (index 0)

    render (1024);
    // Exactly 1 is the neutral factor: the LFO has not moved at all. The other LFO has the same
    // speed and depth and differs in its aim.
    EXPECT_EQ (kit.voice (0).getLfoValue(), 1.0f) << "track 1 is silent";
    EXPECT_LT (kit.voice (1).getLfoValue(), 0.99f);

    giveProbe (0, endlessTone());
    kit.trigger (0, 1.0f, nullptr, 0, nullptr);
    render (1024);
    EXPECT_LT (kit.voice (0).getLfoValue(), 0.99f) << "it runs while its track sounds";
}
