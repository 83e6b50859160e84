// A HOLD LFO aimed at another track's machine parameter, or at all tracks,
// with the tracks hit on the same steps: every hit plays with the value the LFO
// holds from that hit's sample on, whether the track fires before or after the
// LFO's own track on that sample, at any host block size.
#include "engine/EngineHarness.h"
#include "project/ProcessorHarness.h"

#include <gtest/gtest.h>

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
};

class RecordingProbe : public ProbeMachine
{
public:
    RecordingProbe (ProbeLog& log, int id, HitRecord& hits, const Voice& source)
        : ProbeMachine (log, id, {}), record (hits), lfoSource (source)
    {
    }

    void trigger (float v) override
    {
        ProbeMachine::trigger (v);
        record.synA.push_back (value (0));
        sounding = false;
    }

    void process (float* out, int n) override
    {
        if (! sounding)
            record.held.push_back (lfoSource.lfoValueNow());
        sounding = true;
        ProbeMachine::process (out, n);
    }

private:
    HitRecord& record;
    const Voice& lfoSource;
    bool sounding = true;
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
            rig.set (ParamIds::trackId (kSource, "lfop"), 24.0f); // SYN A
            rig.set (ParamIds::trackId (kSource, "lfot"), (float) c.aim);
            rig.set (ParamIds::trackId (kSource, "lfod"), 127.0f);
            rig.set (ParamIds::trackId (kSource, "lfos"), 60.0f);
            rig.set (ParamIds::trackId (kSource, "lfou"), 2.0f); // HOLD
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
                        EXPECT_GT (std::abs (r.held[i] - r.held[i - 1]), 1e-3f) << "each hit holds a value of its own";
                }
            }
        }
}
