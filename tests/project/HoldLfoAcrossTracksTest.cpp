// A HOLD LFO aimed at another track's machine parameter, or at all tracks,
// with the tracks hit on the same steps: every hit plays with the value the LFO
// holds from that hit's sample on, whether the track fires before or after the
// LFO's own track on that sample, at any host block size; and so does a live
// hit (pad, project window, computer key, MIDI note) on a step's sample, a
// track's own step among them. A waiting hit keeps its pattern locks though
// the copy they came from is collected before it plays.
#include "engine/EngineHarness.h"
#include "machines/MachineRegistry.h"
#include "project/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr int kSource = 2; // the LFO's track
constexpr int kBefore = 0; // fires before the source on a shared sample
constexpr int kAfter = 4;  // fires after it
constexpr float kSynA = 0.8f;
constexpr int kSteps[] = { 0, 3, 5, 8, 11, 13 };
constexpr int kStepSamples = 3000; // 240 BPM at 48 kHz
constexpr int kLength = 15 * kStepSamples; // one pass, the next bar not begun

// Each hit's SYN A, and the value the source's LFO holds when that hit first sounds.
struct HitRecord
{
    std::vector<float> synA, held;
    int unheard = 0; // hits not yet rendered
};

class RecordingProbe : public ProbeMachine
{
public:
    RecordingProbe (ProbeLog& sharedLog, int instanceId, HitRecord& hits, const Voice& source)
        : ProbeMachine (sharedLog, instanceId, {}), record (hits), lfoSource (source)
    {
    }

    void trigger (float v) override
    {
        ProbeMachine::trigger (v);
        record.synA.push_back (value (0));
        ++record.unheard;
    }

    void process (float* out, int n) override
    {
        for (; record.unheard > 0; --record.unheard)
            record.held.push_back (lfoSource.lfoValueNow());
        ProbeMachine::process (out, n);
    }

private:
    HitRecord& record;
    const Voice& lfoSource;
};

struct Case
{
    const char* name;
    int aim; // "lfot": 1..16 a track, 17 ALL
    std::vector<int> heard;
};

const Case kCases[] = {
    { "a track that fires before the source", kBefore + 1, { kBefore } },
    { "a track that fires after the source", kAfter + 1, { kAfter } },
    { "ALL", 17, { kBefore, kSource, kAfter } },
};

void giveRecorder (ProcessorRig& rig, int track, ProbeLog& log, HitRecord& hits, int block)
{
    Voice& voice = rig.p.getKit().voice (track);
    const Voice& source = rig.p.getKit().voice (kSource);
    auto pair = std::make_unique<MachinePair>();
    for (int k = 0; k < 2; ++k)
        pair->machines[(size_t) k] = std::make_unique<RecordingProbe> (log, k, hits, source);
    pair->index = voice.getMachineId(); // what the track asks for: no swap replaces it
    swapIn (voice, std::move (pair), ProcessorRig::kRate * 4, block * 4);
}

// The source's LFO in HOLD on SYN A of track `aim` ("lfot": 1..16, 17 ALL).
void holdSynA (ProcessorRig& rig, int aim)
{
    rig.set (ParamIds::trackId (kSource, "lfop"), 24.0f);
    rig.set (ParamIds::trackId (kSource, "lfot"), (float) aim);
    rig.set (ParamIds::trackId (kSource, "lfod"), 127.0f);
    rig.set (ParamIds::trackId (kSource, "lfos"), 60.0f);
    rig.set (ParamIds::trackId (kSource, "lfou"), 2.0f);
}
} // namespace

TEST (HoldLfoAcrossTracks, EachHitTakesTheValueHeldFromItsOwnSampleWhateverTheTrackOrder)
{
    for (const Case& c : kCases)
        for (const int block : { 1, 64, 4096 })
        {
            SCOPED_TRACE (testing::Message() << "aimed at " << c.name << ", blocks of " << block);
            ProcessorRig rig (false, block);
            ProbeLog logs[Kit::kTracks];
            HitRecord hits[Kit::kTracks];
            seq::Pattern pattern;
            for (const int t : { kBefore, kSource, kAfter })
            {
                giveRecorder (rig, t, logs[t], hits[t], block);
                rig.set (ParamIds::trackId (t, "p1"), kSynA);
                for (const int s : kSteps)
                    pattern.tracks[(size_t) t].steps[(size_t) s].trig = 1;
            }
            holdSynA (rig, c.aim);
            rig.set (ParamIds::seqBpm, 240.0f);
            rig.play (pattern);

            for (int done = 0; done < kLength; done += block)
                rig.block (block);

            for (const int t : c.heard)
            {
                const HitRecord& r = hits[t];
                ASSERT_EQ (r.synA.size(), std::size (kSteps)) << "track " << t + 1;
                ASSERT_EQ (r.held.size(), r.synA.size()) << "track " << t + 1;
                for (size_t i = 0; i < r.synA.size(); ++i)
                {
                    EXPECT_NEAR (r.synA[i], kSynA * r.held[i], 1e-6f) << "track " << t + 1 << ", hit " << i + 1;
                    if (i > 0)
                    {
                        EXPECT_GT (std::abs (r.held[i] - r.held[i - 1]), 1e-3f) << "each hit holds a value of its own";
                    }
                }
            }
        }
}

namespace
{
constexpr int kSecond = 1; // track 2, between track 1 and the source
constexpr int kLiveSteps[] = { 2, 5, 7, 10 };

// The roads a live hit takes to the kit. The first three are read at a block's
// first sample; a MIDI note plays at its own sample.
enum class Road { padPress, projectWindow, computerKey, midiPad, midiKeyboard };

struct LiveRoad
{
    const char* name;
    Road road;
};

const LiveRoad kRoads[] = {
    { "a pad press", Road::padPress },
    { "a project-window trigger", Road::projectWindow },
    { "a computer key", Road::computerKey },
    { "a MIDI pad note", Road::midiPad },
    { "a MIDI keyboard note", Road::midiKeyboard },
};

bool byMidi (Road road) { return road == Road::midiPad || road == Road::midiKeyboard; }
// A computer key and a MIDI keyboard note play the selected track alone.
bool playsAnyTrack (Road road) { return road != Road::computerKey && road != Road::midiKeyboard; }

void playLive (ProcessorRig& rig, Road road, int track, juce::MidiBuffer& midi, int offset)
{
    auto& live = rig.p.getLive();
    live.selectedTrack.store (track);
    rig.p.getMidiInput().keyMode.store (road == Road::midiKeyboard);
    const int note = road == Road::midiPad ? Kit::kFirstPadNote + track : 67;
    switch (road)
    {
        case Road::padPress: live.requestTrigger (track, LiveRequests::Source::editor); break;
        case Road::projectWindow: live.requestTrigger (track, LiveRequests::Source::project); break;
        case Road::computerKey: ASSERT_TRUE (live.pushKeyboardNote (note, 100)); break;
        case Road::midiPad:
        case Road::midiKeyboard: midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), offset); break;
    }
}

// The tracks of a case: the target, whose SYN A the LFO holds, the LFO's own
// track and a second track.
enum class Who { target, source, second };

// Which tracks the live hits play, and which have steps on their samples.
struct Layout
{
    const char* name;
    std::vector<Who> live, stepped;
};

const Layout kLayouts[] = {
    { "a live hit on the target, the source stepping", { Who::target }, { Who::source } },
    { "a live hit on the source, the target stepping", { Who::source }, { Who::target } },
    { "a live hit on the target's own step, the source stepping", { Who::target }, { Who::target, Who::source } },
    { "live hits on the target and track 2, both stepping but the target", { Who::target, Who::second },
      { Who::second, Who::source } },
};

struct LiveCase
{
    double rate;
    int block;
    LiveRoad road;
    const Layout& layout;
    int target;      // track 1, before the source, or track 5, after it
    bool lastSample; // the shared sample is the block's last, else its first

    int track (Who w) const { return w == Who::target ? target : w == Who::source ? kSource : kSecond; }
    bool has (const std::vector<Who>& list, Who w) const { return std::find (list.begin(), list.end(), w) != list.end(); }
    // A track whose steps count the samples: one stepped without live hits.
    int counted() const
    {
        for (const Who w : layout.stepped)
            if (! has (layout.live, w))
                return track (w);
        return kSource;
    }
    // Hits of the target on each shared sample.
    size_t targetHits() const { return (has (layout.live, Who::target) ? 1u : 0u) + (has (layout.stepped, Who::target) ? 1u : 0u); }
};

// Renders up to sample `to` in blocks of any length, as a host may.
void renderTo (ProcessorRig& rig, int& done, int to)
{
    while (done < to)
    {
        const int n = std::min (4096, to - done);
        rig.block (n);
        done += n;
    }
}

// Live hits on the steps' samples; each hit on the target is checked against
// the value the LFO holds from its sample.
void playLiveOnSteps (const LiveCase& c)
{
    ProcessorRig rig (false, c.block);
    rig.p.prepareToPlay (c.rate, c.block);
    const int counted = c.counted();
    ProbeLog logs[Kit::kTracks];
    HitRecord hits[Kit::kTracks];
    seq::Pattern pattern;
    for (const Who w : { Who::target, Who::source, Who::second })
    {
        giveRecorder (rig, c.track (w), logs[c.track (w)], hits[c.track (w)], c.block);
        rig.set (ParamIds::trackId (c.track (w), "p1"), kSynA);
    }
    for (const Who w : c.layout.stepped)
        for (const int s : kLiveSteps)
            pattern.tracks[(size_t) c.track (w)].steps[(size_t) s].trig = 1;
    holdSynA (rig, c.target + 1);
    const double bpm = c.rate == 48000.0 ? 240.0 : 225.0; // 3000 and 2940 samples a step
    const int stepSamples = (int) (c.rate * 15.0 / bpm);
    rig.set (ParamIds::seqBpm, (float) bpm);
    rig.play (pattern);

    int done = 0;
    const int offset = c.lastSample ? c.block - 1 : 0;
    for (size_t i = 0; i < std::size (kLiveSteps); ++i)
    {
        renderTo (rig, done, kLiveSteps[i] * stepSamples - offset);
        ASSERT_EQ (hits[counted].synA.size(), i) << "no step before hit " << i + 1;
        juce::MidiBuffer midi;
        for (const Who w : c.layout.live)
            playLive (rig, c.road.road, c.track (w), midi, offset);
        rig.block (c.block, midi);
        done += c.block;
        ASSERT_EQ (hits[counted].synA.size(), i + 1) << "the step of hit " << i + 1 << " in its block";
    }
    const HitRecord& h = hits[c.target];
    const size_t each = c.targetHits();
    ASSERT_EQ (h.synA.size(), each * std::size (kLiveSteps));
    ASSERT_EQ (h.held.size(), h.synA.size());
    for (size_t i = 0; i < h.synA.size(); ++i)
    {
        EXPECT_NEAR (h.synA[i], kSynA * h.held[i], 1e-6f) << "hit " << i + 1;
        if (i >= each)
        {
            EXPECT_GT (std::abs (h.held[i] - h.held[i - each]), 1e-3f) << "each sample holds a value of its own";
        }
    }
}
} // namespace

// Live hits on the samples of steps, the LFO's own track hit on each: every
// hit on the target, track 1 before the LFO's track or track 5 after it,
// plays with the value the LFO holds from that sample, whether the target is
// hit live, stepped, or both, and whether a second track is hit live and by
// a step there too. Pad presses, project-window triggers and computer keys are
// read at a block's start, before its steps; a MIDI note plays after the steps
// of its sample, on a block's first or last sample.
TEST (HoldLfoAcrossTracks, ALiveHitOnAStepsSampleTakesTheValueHeldFromThatSample)
{
    for (const double rate : { 48000.0, 44100.0 })
        for (const int block : { 1, 40, 600 })
            for (const LiveRoad& road : kRoads)
                for (const Layout& layout : kLayouts)
                    for (const int target : { kBefore, kAfter })
                        for (const bool lastSample : { false, true })
                        {
                            if ((lastSample && (block == 1 || ! byMidi (road.road)))
                                || (layout.live.size() > 1 && ! playsAnyTrack (road.road)))
                                continue;
                            SCOPED_TRACE (testing::Message() << road.name << ", " << layout.name << ", target track " << target + 1
                                                             << (lastSample ? ", last" : ", first") << " sample of blocks of "
                                                             << block << " at " << rate << " Hz");
                            playLiveOnSteps ({ rate, block, road, layout, target, lastSample });
                        }
}

namespace
{
constexpr int kCollectorTrack = 5;

// A recorder whose take poll stands for the collector of retired pattern
// copies, which runs on its own thread at any moment of a block.
class CollectorAtTakePoll : public ProbeMachine
{
public:
    CollectorAtTakePoll (ProbeLog& shared, int instance, seq::Sequencer& s) : ProbeMachine (shared, instance, {}), sequencer (s) {}

    bool collectTakeRequest (TakeRequest&) override
    {
        sequencer.collectRetired();
        return false;
    }

private:
    seq::Sequencer& sequencer;
};

void giveCollector (ProcessorRig& rig, ProbeLog& log, int block)
{
    const int recorder = MachineRegistry::indexOfId ("rm_rec");
    rig.p.getMachines().select (kCollectorTrack, recorder);
    rig.p.tick();
    rig.block (block);
    auto pair = std::make_unique<MachinePair>();
    for (int k = 0; k < 2; ++k)
        pair->machines[(size_t) k] = std::make_unique<CollectorAtTakePoll> (log, k, rig.p.getSequencer());
    pair->index = recorder; // what the track asks for: no swap replaces it
    swapIn (rig.p.getKit().voice (kCollectorTrack), std::move (pair), ProcessorRig::kRate * 4, block * 4);
}

seq::Pattern lockingSynB (float value)
{
    seq::Pattern p;
    p.tracks[(size_t) kBefore].patternLocks.set (1, value);
    return p;
}
} // namespace

// A pad hit waiting for the LFO's value keeps the pattern locks of the copy
// that played when it came, though a load at that block's first sample
// retires the copy and the collector frees it before the hit plays (here at
// the take poll of a MIDI note on that sample): under AddressSanitizer a hit
// that kept a pointer into the copy reads freed memory.
TEST (HoldLfoAcrossTracks, AWaitingLiveHitKeepsTheLocksOfACopyCollectedBeforeItPlays)
{
    for (const int block : { 40, 600 })
    {
        SCOPED_TRACE (testing::Message() << "blocks of " << block);
        ProcessorRig rig (false, block);
        ProbeLog logs[Kit::kTracks];
        HitRecord hits[Kit::kTracks];
        giveCollector (rig, logs[kCollectorTrack], block);
        ASSERT_TRUE (rig.p.getTakes().slots().prepared());
        giveRecorder (rig, kBefore, logs[kBefore], hits[kBefore], block);
        holdSynA (rig, kBefore + 1);
        rig.play (lockingSynB (0.3f));
        for (int b = 0; b < 4; ++b)
            rig.block (block);

        const seq::Pattern loaded = lockingSynB (0.9f);
        rig.p.getLive().requestTrigger (kBefore, LiveRequests::Source::editor);
        ASSERT_TRUE (rig.p.getSequencer().installCollecting (&loaded, 0, true, {}));
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, Kit::kFirstPadNote + kSecond, (juce::uint8) 100), 0);
        const int before = logs[kBefore].triggers;
        rig.block (block, midi);
        ASSERT_EQ (logs[kBefore].triggers, before + 1);
        EXPECT_NEAR (logs[kBefore].params[1], 0.3f, 1e-6f) << "the locks of the pattern that played when the pad came";
    }
}
