// Hits that fall half-way between two samples: at 44.1 kHz and 120 BPM a step
// lasts 5512.5 samples, so every odd step lies between two. Each sounds on the
// later sample, counted from the start, at every block size, on the own clock,
// under a host's play head and under Ableton Link's.
#include "engine/AbletonLink.h"
#include "tests/engine/SequencerHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

using namespace tarvo::seq;
using namespace tarvo::seq::test;

namespace
{
constexpr double kRate441 = 44100.0;
const int kBlockSizes[] = { 1, 37, 100, 512, 4096 };
// Link's shared beat 8 (where the local start waits for) falls on this sample.
constexpr int64_t kLinkStart = 1000;

enum class Head { own, host, link };

const char* nameOf (Head head)
{
    return head == Head::own ? "OwnClock" : head == Head::host ? "HostPlayHead" : "LinkPlayHead";
}

void PrintTo (Head head, std::ostream* out)
{
    *out << nameOf (head);
}

// A pattern, and where its first hits sound: 5512.5 samples a step at 120 BPM,
// 5167.96875 at 128 BPM (a 16-step loop of 82687.5 samples).
struct Road
{
    const char* name;
    double bpm;
    double swing;
    void (*build) (Pattern&);
    int64_t until;
    std::vector<int64_t> samples;
};

const Road kRoads[] = {
    { "odd steps", 120.0, 50.0, [] (Pattern& p) { for (int s : { 1, 3, 5 }) on (p, 0, s); },
      176400, { 5513, 16538, 27563, 93713, 104738, 115763 } },
    { "swing 66: odd steps 882 samples late", 120.0, 66.0, [] (Pattern& p) { on (p, 0, 1); on (p, 0, 3); },
      176400, { 6395, 17420, 94595, 105620 } },
    { "micro timing of a third of a step", 120.0, 50.0,
      [] (Pattern& p) {
          on (p, 0, 2).micro = 8;   // 12862.5
          on (p, 0, 5).micro = -8;  // 25725
          on (p, 0, 7).micro = -16; // 34912.5
      },
      176400, { 12863, 25725, 34913, 101063, 113925, 123113 } },
    { "three ratchets on an odd step", 120.0, 50.0, [] (Pattern& p) { on (p, 0, 1).ratchet = 3; },
      176400, { 5513, 7350, 9188, 93713, 95550, 97388 } },
    { "a track at 2X", 120.0, 50.0,
      [] (Pattern& p) {
          p.tracks[0].speed = 3; // 2756.25 samples a step
          for (int s : { 1, 2, 6 })
              on (p, 0, s);
      },
      88200, { 2756, 5513, 16538, 46856, 49613, 60638 } },
    { "128 BPM: every second loop starts between two samples", 128.0, 50.0, [] (Pattern& p) { on (p, 0, 0); },
      250000, { 0, 82688, 165375, 248063 } },
};

// Renders under Link's play head: the shared time line at the sequencer's
// tempo, beat 8 on sample kLinkStart; hits count from there.
void renderUnderLink (Harness& h, int64_t until, int block)
{
    LinkPlayHead link;
    const double beatsPerSample = h.bpm / 60.0 / h.rate;
    const double firstBeat = 8.0 - (double) kLinkStart * beatsPerSample;
    while (h.rendered < until + kLinkStart)
    {
        const int n = (int) std::min<int64_t> (block, until + kLinkStart - h.rendered);
        link.follow (h.bpm, firstBeat + (double) h.rendered * beatsPerSample, true, n, h.rate);
        const int count = h.seq->process (&link, n, true, h.bpm, h.swing);
        for (int i = 0; i < count; ++i)
            h.hits.push_back ({ h.rendered + h.seq->eventData()[i].offset - kLinkStart, h.seq->eventData()[i].track, 0.0f, 0 });
        h.rendered += n;
    }
}

std::vector<int64_t> render (const Road& road, Head head, int block)
{
    Harness h (block, kRate441);
    h.bpm = road.bpm;
    h.swing = road.swing;
    h.hostDriven = head == Head::host;
    Pattern p;
    road.build (p);
    EXPECT_TRUE (h.start (p));
    if (head == Head::link)
        renderUnderLink (h, road.until, block);
    else
        h.runTo (road.until, block);
    std::sort (h.hits.begin(), h.hits.end());
    return samplesOf (h.hits);
}

class SequencerHalfSample : public ::testing::TestWithParam<Head>
{
};
} // namespace

TEST_P (SequencerHalfSample, AHitBetweenTwoSamplesSoundsOnTheLaterAtEveryBlockSize)
{
    for (const auto& road : kRoads)
        for (const int block : kBlockSizes)
            EXPECT_EQ (render (road, GetParam(), block), road.samples) << road.name << ", blocks of " << block;
}

INSTANTIATE_TEST_SUITE_P (PlayHeads, SequencerHalfSample, ::testing::Values (Head::own, Head::host, Head::link),
                          [] (const ::testing::TestParamInfo<Head>& run) { return std::string (nameOf (run.param)); });
