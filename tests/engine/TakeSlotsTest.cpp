// The take slots: starting, recording at the end of each block, finishing, preparing.
#include "engine/TakeSlots.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarvo;

namespace
{
// Records signals whose values reveal their sample index, so each recorded frame shows which input
// samples it came from. The calls follow a fixed order: prepare() sets rate and latency,
// prepareBuffers() makes the buffers, start() claims a slot, recordBlock() runs once per block
// until the take is finished, and collectFinished() hands the takes over and sets their slots back
// to idle. A slot stays occupied until that last step.
constexpr double kRate = 4800.0; // small buffers keep the tests quick
constexpr int kBlock = 512;

TakeRequest request (double seconds, int divisor = 1, int source = -1, int destination = -1)
{
    TakeRequest r;
    r.length = seconds;
    r.rateDivisor = divisor;
    r.source = source;
    r.destination = destination;
    return r;
}

// Signals whose value tells the sample index: main L = n, main R = 1000000 + n, input = 0.5.
struct Feed
{
    std::vector<float> mainL, mainR, track, input;
    long long done = 0;

    explicit Feed (int n) : mainL ((size_t) n), mainR ((size_t) n), track ((size_t) n), input ((size_t) n, 0.5f) {}

    // Fills the buffers in place, so n must not exceed the size given to the constructor, and the
    // pointers returned earlier show new values after the next call. The indices stay exact, as a
    // float holds whole numbers up to 16777216.
    TakeSources next (int n, bool monoMain = false)
    {
        for (int i = 0; i < n; ++i)
        {
            mainL[(size_t) i] = (float) (done + i);
            mainR[(size_t) i] = (float) (1000000 + done + i);
            track[(size_t) i] = -(float) (done + i);
        }
        done += n;
        TakeSources s;
        s.mainL = mainL.data();
        s.mainR = monoMain ? nullptr : mainR.data();
        s.trackL[3] = s.trackR[3] = track.data();
        s.inputL = s.inputR = input.data();
        return s;
    }
};

// The order matters: start() is refused until the buffers exist, and their size depends on the
// rate set by prepare().
std::unique_ptr<TakeSlots> preparedSlots (int latency = 0, double rate = kRate)
{
    auto p = std::make_unique<TakeSlots>();
    p->prepare (rate, latency);
    p->prepareBuffers();
    return p;
}

// Runs blocks until every slot is idle or finished, at most maxBlocks.
void runUntilFinished (TakeSlots& slots, Feed& feed, int maxBlocks, int block = kBlock, bool monoMain = false)
{
    for (int b = 0; b < maxBlocks; ++b)
    {
        // The states are read before each block, so none is fed after the last take ends. If
        // maxBlocks runs out, the caller notices from the count of finished takes.
        bool recording = false;
        for (int i = 0; i < TakeSlots::kSlots; ++i)
            recording = recording || slots.slot (i).state.load() == TakeSlot::Recording;
        if (! recording)
            return;
        slots.recordBlock (feed.next (block, monoMain), block);
    }
}
} // namespace

TEST (TakeSlots, ATakeKeepsEveryDivisorthSampleOfTheWeightedSumFromItsOffset)
{
    auto slots = preparedSlots();
    auto r = request (0.1, 3); // 480 input samples
    r.mainL = 1.0f;
    r.mainR = 0.0f;
    r.inL = 2.0f;
    r.inR = 0.0f;
    ASSERT_TRUE (slots->start (0, r, 100, 0).started);
    Feed feed (kBlock);
    runUntilFinished (*slots, feed, 10);

    const auto takes = slots->collectFinished();
    ASSERT_EQ (takes.size(), 1u);
    const auto& frames = takes[0].sample->frames;
    ASSERT_EQ (frames.size(), 160u);
    // The take starts at offset 100 and keeps 100, 103 and so on up to 577, which lies in the
    // second block. The added 1 is the input: 0.5 x weight 2.
    for (size_t k = 0; k < frames.size(); ++k)
        ASSERT_FLOAT_EQ (frames[k], (float) (100 + 3 * k) + 1.0f) << k;
    EXPECT_DOUBLE_EQ (takes[0].sample->sampleRate, kRate / 3);
    EXPECT_EQ (takes[0].sample->name, "TAKE-02");
    EXPECT_EQ (takes[0].sample->rootNote, -1);
    EXPECT_EQ (takes[0].sample->fileSize, -1);
    EXPECT_EQ (takes[0].destination, 1);
    EXPECT_EQ (slots->slot (0).state.load(), TakeSlot::Idle);
    EXPECT_TRUE (slots->collectFinished().empty());
}

TEST (TakeSlots, TheKitsLatencyIsPassedOverFirst)
{
    // The latency is longer than a block, so the wait has to carry over: 700 + offset 10 = 710,
    // which is index 198 of the second block, and 48 frames end at 757.
    auto slots = preparedSlots (700);
    auto r = request (0.01); // 48 samples
    r.mainL = 1.0f;
    r.mainR = 0.0f;
    slots->start (0, r, 10, 0);
    Feed feed (kBlock);
    runUntilFinished (*slots, feed, 10);
    const auto takes = slots->collectFinished();
    ASSERT_EQ (takes.size(), 1u);
    ASSERT_EQ (takes[0].sample->frames.size(), 48u);
    EXPECT_FLOAT_EQ (takes[0].sample->frames.front(), 710.0f);
    EXPECT_FLOAT_EQ (takes[0].sample->frames.back(), 757.0f);
}

TEST (TakeSlots, SourcesAreTheMainPairATracksCapturePairAndTheInputAlways)
{
    struct Case
    {
        int source;
        bool monoMain;
        float expectedAt0; // sample index 0 of the feed: L = 0, R = 1e6, track = 0, input 0.5
        float expectedAt5;
    };
    // At index 5 the main pair gives 0.5 x 5 + 0.5 x 1000005 = 500005; the input adds its 0.25
    // whichever source is chosen.
    const Case kCases[] = {
        { -1, false, 500000.0f + 0.25f, 500005.0f + 0.25f }, // 0.5 L + 0.5 R + 0.5 x 0.5 input
        { -1, true, 0.25f, 5.0f + 0.25f },                   // mono main: L twice
        { 3, false, 0.25f, -5.0f + 0.25f },                  // the track's pair, L and R alike
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.source);
        auto slots = preparedSlots();
        auto r = request (0.01, 1, c.source);
        r.inL = 0.5f;
        slots->start (0, r, 0, 0);
        Feed feed (kBlock);
        runUntilFinished (*slots, feed, 10, kBlock, c.monoMain);
        const auto takes = slots->collectFinished();
        ASSERT_EQ (takes.size(), 1u);
        EXPECT_FLOAT_EQ (takes[0].sample->frames[0], c.expectedAt0);
        EXPECT_FLOAT_EQ (takes[0].sample->frames[5], c.expectedAt5);
    }
}

TEST (TakeSlots, ALongTakeStopsAtItsBufferUnlessTheDivisorMakesRoom)
{
    struct Case
    {
        int divisor;
        size_t written;
    };
    const size_t buffer = (size_t) std::ceil (24.5 * kRate);
    // 30 s are 144000 samples. At divisor 1 they exceed the buffer's 117600 frames, and the take
    // ends there but is still delivered; divisor 2 needs only 72000.
    const Case kCases[] = { { 1, buffer }, { 2, 72000 } }; // 24.5 s, then the full 30 s
    for (const auto& c : kCases)
    {
        auto slots = preparedSlots();
        slots->start (0, request (30.0, c.divisor), 0, 0);
        Feed feed (8192);
        runUntilFinished (*slots, feed, 400, 8192);
        const auto takes = slots->collectFinished();
        ASSERT_EQ (takes.size(), 1u) << c.divisor;
        EXPECT_EQ (takes[0].sample->frames.size(), c.written) << c.divisor;
    }
}

TEST (TakeSlots, DestinationsDefaultToTheNextTrackAndNeverTheRecordersOwn)
{
    struct Case
    {
        int track, destination, expected;
    };
    // With no destination, the recorder's own track or one out of range (16), the next track is
    // used, and track 15 wraps to 0.
    const Case kCases[] = { { 15, -1, 0 }, { 4, -1, 5 }, { 4, 4, 5 }, { 4, 9, 9 }, { 15, 15, 0 }, { 2, 16, 3 } };
    for (const auto& c : kCases)
    {
        auto slots = preparedSlots();
        slots->start (c.track, request (0.001, 1, -1, c.destination), 0, 0);
        Feed feed (kBlock);
        runUntilFinished (*slots, feed, 2);
        const auto takes = slots->collectFinished();
        ASSERT_EQ (takes.size(), 1u);
        EXPECT_EQ (takes[0].destination, c.expected) << c.track << " -> " << c.destination;
    }
}

TEST (TakeSlots, RequestsAreDroppedUntilPreparedWithoutLengthOrWithoutAFreeSlot)
{
    TakeSlots unprepared;
    unprepared.prepare (kRate, 0);
    EXPECT_FALSE (unprepared.start (0, request (1.0), 0, 0).started);

    auto slots = preparedSlots();
    EXPECT_FALSE (slots->start (0, request (0.0), 0, 0).started);
    EXPECT_FALSE (slots->start (0, request (-1.0), 0, 0).started);
    EXPECT_FALSE (slots->start (16, request (1.0), 0, 0).started);

    // Tracks 0 to 3 fill slots 0 to 3 in turn, which is why slot 2 belongs to track 2 below.
    for (int t = 0; t < 4; ++t)
        ASSERT_TRUE (slots->start (t, request (1.0), 0, 0).started);
    EXPECT_FALSE (slots->start (4, request (1.0), 0, 0).started) << "four slots busy";

    // The same track restarts in its own slot.
    ASSERT_TRUE (slots->start (2, request (0.001, 4), 0, 0).started);
    EXPECT_EQ (slots->slot (2).divisor, 4);
    Feed feed (kBlock);
    // One block outlasts the 0.001 s take but not the 1 s ones, so slot 2 alone finishes.
    slots->recordBlock (feed.next (kBlock), kBlock);
    EXPECT_EQ (slots->slot (2).state.load(), TakeSlot::Finished);
    EXPECT_FALSE (slots->start (5, request (1.0), 0, 0).started) << "a finished slot waits for the tick";
    EXPECT_EQ (slots->collectFinished().size(), 1u);
    EXPECT_TRUE (slots->start (5, request (1.0), 0, 0).started);
}

TEST (TakeSlots, ATrackSourceAsksForItsCapturePair)
{
    auto slots = preparedSlots();
    EXPECT_EQ (slots->start (0, request (1.0, 1, 3), 0, 0).captureTrack, 3);
    // The last argument is a bit mask of tracks already captured. With bit 3 set there is nothing
    // to ask for, so the answer is -1.
    EXPECT_EQ (slots->start (1, request (1.0, 1, 3), 0, 1 << 3).captureTrack, -1) << "already captured";
    EXPECT_EQ (slots->start (2, request (1.0, 1, -1), 0, 0).captureTrack, -1);
    // Both takes from track 3 share one bit, and the take from the main pair adds none.
    EXPECT_EQ (slots->recordingCaptureMask(), 1 << 3);
}

TEST (TakeSlots, DivisorsAreClampedToOneToEight)
{
    auto slots = preparedSlots();
    // The take's rate is the input rate over the divisor, so 0 must not get through: it becomes 1,
    // and 9 becomes 8, giving 600 Hz.
    slots->start (0, request (1.0, 0), 0, 0);
    slots->start (1, request (1.0, 9), 0, 0);
    EXPECT_EQ (slots->slot (0).divisor, 1);
    EXPECT_EQ (slots->slot (1).divisor, 8);
    EXPECT_DOUBLE_EQ (slots->slot (1).rate, kRate / 8);
}

TEST (TakeSlots, BuffersAreSizedOnceARecorderIsRequestedAndFollowTheRate)
{
    TakeSlots slots;
    slots.prepare (kRate, 0);
    RequestedMachines requested {};
    // The first argument is the recorder's index and the table holds what is requested; while no
    // entry matches, no buffer is made.
    slots.prepareBuffersIfRequested (43, requested);
    EXPECT_FALSE (slots.prepared());
    EXPECT_TRUE (slots.slot (0).buffer.empty());
    requested[7] = 43;
    slots.prepareBuffersIfRequested (-1, requested);
    EXPECT_FALSE (slots.prepared()) << "no recorder in the catalogue";
    slots.prepareBuffersIfRequested (43, requested);
    ASSERT_TRUE (slots.prepared());
    EXPECT_EQ (slots.slot (3).buffer.size(), (size_t) std::ceil (24.5 * kRate));

    slots.start (0, request (1.0), 0, 0);
    // Once the buffers exist, a change of rate resizes them at once, to 24.5 x 44100 = 1080450
    // frames, and ends the running take without delivering it.
    slots.prepare (44100.0, 0);
    EXPECT_EQ (slots.slot (0).buffer.size(), (size_t) std::ceil (24.5 * 44100.0));
    EXPECT_EQ (slots.slot (0).state.load(), TakeSlot::Idle);
}
