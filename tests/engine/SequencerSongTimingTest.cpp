// Where the sequencer's song and host timing land, whatever the block size: a
// row's tempo from its first sample (also one between two samples), a host's
// rounded position followed by its sample count, and a plan handed over while
// the host plays the song. The copy of a song's first row, retired by the pass
// that walks past its end, stays until the block has fired the pass's events.
#include "tests/engine/SequencerHarness.h"

#include "engine/SongPlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace tarvo::seq;
using namespace tarvo::seq::test;

namespace
{
const int kBlockSizes[] = { 64, 512, 4096 };

std::unique_ptr<SongPlan> planOf (const Song& song, const std::map<int, Pattern>& patterns)
{
    auto plan = std::make_unique<SongPlan>();
    plan->song = song;
    for (const auto& [index, pattern] : patterns)
    {
        plan->patterns[(size_t) index] = std::make_shared<const Pattern> (pattern);
        plan->loopLengths[(size_t) index] = pattern.loopLength();
    }
    return plan;
}

// A pattern of `length` steps whose track plays the given steps.
Pattern patternOf (int length, int track, std::initializer_list<int> steps)
{
    Pattern p;
    for (auto& t : p.tracks)
        t.length = (uint8_t) length;
    for (const int s : steps)
        on (p, track, s);
    return p;
}

SongRow patternRow (int pattern, int repetitions, int tempo = 0)
{
    SongRow row;
    row.pattern = (int16_t) pattern;
    row.repetitions = (uint8_t) repetitions;
    row.tempo = (uint16_t) tempo;
    return row;
}

Song songOf (std::initializer_list<SongRow> rows)
{
    Song song;
    song.count = 0;
    for (const auto& row : rows)
        song.rows[song.count++] = row;
    song.rows[song.count++] = SongRow {}; // END
    return song;
}

// The song started on the own transport from row 1, as SongPlayback starts it.
void startSong (Harness& h, const Song& song, const std::map<int, Pattern>& patterns)
{
    h.seq->publishPlan (planOf (song, patterns));
    const int first = song.rows[0].pattern;
    ASSERT_TRUE (h.seq->startSong (&patterns.at (first), first, songwalk::rowInfo (song, 0), SongPlayer {}));
    h.seq->runRequest = true;
}

// A host that reports its position as one rounds it: to 1/1920 beat.
PlayHeadState roundedHost (int64_t sample, double bpm)
{
    PlayHeadState h;
    h.present = true;
    h.isPlaying = true;
    h.bpm = bpm;
    h.timeInSamples = sample;
    h.ppq = std::round ((double) sample / kRate * bpm / 60.0 * 1920.0) / 1920.0;
    return h;
}
} // namespace

// Row 1 at 300 BPM for six steps, row 2 at 150 BPM: row 2's steps fall 4800
// samples apart from its first sample on.
TEST (SequencerSongTiming, ARowsTempoHoldsFromItsFirstSampleAtAnyBlockSize)
{
    const std::map<int, Pattern> patterns { { 0, patternOf (6, 0, { 0, 1, 2, 3, 4, 5 }) }, { 1, patternOf (16, 1, { 0, 1, 2 }) } };
    const Song song = songOf ({ patternRow (0, 1, 300), patternRow (1, 1, 150) });
    for (const int block : kBlockSizes)
    {
        SCOPED_TRACE (block);
        Harness h;
        startSong (h, song, patterns);
        h.runPast (30000, block);
        EXPECT_EQ (samplesOf (h.hitsOf (0)), (std::vector<int64_t> { 0, 2400, 4800, 7200, 9600, 12000 }));
        EXPECT_EQ (samplesOf (h.hitsOf (1)), (std::vector<int64_t> { 14400, 19200, 24000 }));
        EXPECT_DOUBLE_EQ (h.seq->tempo.load(), 150.0);
    }
}

// At 44.1 kHz, row 1 at 120 BPM ends after three steps, 16537.5 samples in;
// row 2 at 60 BPM (11025 samples a step) starts there: its steps sound on the
// later of the two samples around them, at every block size.
TEST (SequencerSongTiming, ARowStartingBetweenTwoSamplesPlaysTheSameAtAnyBlockSize)
{
    const std::map<int, Pattern> patterns { { 0, patternOf (3, 0, { 0, 1, 2 }) }, { 1, patternOf (16, 1, { 0, 1, 2 }) } };
    const Song song = songOf ({ patternRow (0, 1, 120), patternRow (1, 1, 60) });
    for (const int block : { 1, 37, 100, 512, 4096 })
    {
        SCOPED_TRACE (block);
        Harness h (block, 44100.0);
        startSong (h, song, patterns);
        h.runPast (40000, block);
        EXPECT_EQ (samplesOf (h.hitsOf (0)), (std::vector<int64_t> { 0, 5513, 11025 }));
        EXPECT_EQ (samplesOf (h.hitsOf (1)), (std::vector<int64_t> { 16538, 27563, 38588 }));
    }
}

// A kick on every quarter under a host whose position is rounded: on the grid
// to the sample, the same at every block size; a jump of the host still places anew.
TEST (SequencerSongTiming, AHostsRoundedPositionFollowsItsSampleCount)
{
    const Pattern kick = patternOf (16, 0, { 0, 4, 8, 12 });
    for (const double bpm : { 120.0, 123.0 })
        for (const int block : { 64, 256, 1024, 4096 })
        {
            SCOPED_TRACE (testing::Message() << bpm << " BPM, blocks of " << block);
            Harness h;
            ASSERT_TRUE (h.seq->installPattern (&kick, 0, true, {}));
            const double quarter = kRate * 60.0 / bpm;
            const int64_t length = (int64_t) (12 * quarter) / 4096 * 4096;
            while (h.rendered < length)
            {
                const int n = (int) std::min<int64_t> (block, length - h.rendered);
                const int count = h.seq->process (roundedHost (h.rendered, bpm), n, true, 120.0, 50.0);
                for (int i = 0; i < count; ++i)
                    h.hits.push_back ({ h.rendered + h.seq->eventData()[i].offset, 0, 0.0f, 0 });
                h.rendered += n;
            }
            std::vector<int64_t> grid;
            for (int k = 0; k * quarter < (double) length - 0.5; ++k)
                grid.push_back ((int64_t) std::llround (k * quarter));
            EXPECT_EQ (samplesOf (h.hits), grid);

            // The host jumps back to beat 2: the next kick is that beat's, at the jump.
            h.hits.clear();
            const auto jumped = (int64_t) std::llround (2 * quarter);
            const int count = h.seq->process (roundedHost (jumped, bpm), block, true, 120.0, 50.0);
            ASSERT_GE (count, 1);
            EXPECT_EQ (h.seq->eventData()[0].offset, 0);
        }
}

// The host plays a song of A01 and A02 alternating for five and a half
// passages; then a plan of A01 x12, A02 x12 arrives: from the next block the
// sequencer plays what a fresh instance plays at that host position.
TEST (SequencerSongTiming, APlanArrivingWhileTheHostPlaysPlacesThePassageOfTheHostPosition)
{
    const std::map<int, Pattern> patterns { { 0, patternOf (4, 0, { 0 }) }, { 1, patternOf (4, 1, { 0 }) } };
    Song alternating;
    alternating.count = 12;
    for (int i = 0; i < 12; ++i)
        alternating.rows[i] = patternRow (i % 2, 1);
    const Song halves = songOf ({ patternRow (0, 12), patternRow (1, 12) });
    constexpr int64_t kPassage = 4 * kSamplesPerStep;
    constexpr int64_t kLoadAt = 11 * kPassage / 2;
    constexpr int64_t kEnd = 30 * kPassage;

    for (const int block : kBlockSizes)
    {
        SCOPED_TRACE (block);
        Harness fresh;
        fresh.hostDriven = true;
        fresh.seq->songMode = true;
        fresh.seq->publishPlan (planOf (halves, patterns));
        fresh.runPast (kEnd, block);

        Harness h;
        h.hostDriven = true;
        h.seq->songMode = true;
        h.seq->publishPlan (planOf (alternating, patterns));
        h.runPast (kLoadAt, block);
        h.seq->publishPlan (planOf (halves, patterns));
        h.hits.clear();
        h.runPast (kEnd, block);
        EXPECT_EQ (h.seq->songEnd.load(), Sequencer::songFinished) << "the new song ends after its 24 passages";

        constexpr int64_t kCompareFrom = 7 * kPassage; // past the load at every block size
        const auto from = [] (const std::vector<Hit>& hits) {
            std::vector<int64_t> out;
            for (const auto& hit : hits)
                if (hit.sample >= kCompareFrom)
                    out.push_back (hit.sample);
            return out;
        };
        EXPECT_EQ (from (h.hits), from (fresh.hits));
        EXPECT_EQ (from (h.hits).size(), 17u) << "A01 to passage 12, A02 to passage 24, then silence";
    }
}

// Row 1 is a copy of its own, rows 2 and 3 play from the plan. One pass walks
// past row 2's end, where row 1's late hits are surely over, and retires row
// 1's copy while the pass's first events still point into it; the collector,
// which may run at any moment of the block, finds the copy only once the
// block has fired them. Under AddressSanitizer a copy collected earlier makes
// the reads below read freed memory.
TEST (SequencerSongTiming, TheFirstRowsCopyStaysUntilTheBlockHasFiredThePassWhoseEventsPointIntoIt)
{
    Pattern first = patternOf (6, 0, { 0, 1, 2, 3, 4, 5 });
    first.tracks[0].steps[5].velocity = 0.5f;
    first.tracks[0].patternLocks.set (1, 0.25f);
    const std::map<int, Pattern> patterns { { 0, first }, { 1, patternOf (1, 1, { 0 }) } };
    const Song song = songOf ({ patternRow (0, 1, 300), patternRow (1, 1, 150), patternRow (1, 1, 150) });
    constexpr int kBlock = 24000; // row 1 ends 14400 samples in, row 2 at 19200
    Harness h (kBlock);
    startSong (h, song, patterns);
    h.seq->process (PlayHeadState {}, 1, true, 120.0, 50.0); // takes the first row's copy
    h.seq->releaseRetired();
    h.seq->collectRetired();

    const int count = h.seq->process (PlayHeadState {}, kBlock, true, 120.0, 50.0);
    h.seq->collectRetired(); // the collector, on its own thread
    EXPECT_EQ (h.seq->freeRetireSlots(), Sequencer::kRetireSlots - 1) << "the copy the pass retired is held back";
    const Event* e = h.seq->eventData();
    int firstRowHits = 0;
    for (int i = 0; i < count; ++i)
        if (e[i].track == 0)
        {
            ++firstRowHits;
            ASSERT_NE (e[i].step, nullptr);
            ASSERT_NE (e[i].locks, nullptr);
            EXPECT_FLOAT_EQ (e[i].step->velocity, e[i].stepIndex == 5 ? 0.5f : 0.8f) << "step " << e[i].stepIndex;
            EXPECT_TRUE (e[i].locks->has (1));
        }
    EXPECT_EQ (firstRowHits, 5) << "steps 2 to 6: step 1 played in the first block";

    h.seq->releaseRetired(); // the block has fired them
    h.seq->collectRetired();
    EXPECT_EQ (h.seq->freeRetireSlots(), Sequencer::kRetireSlots);
}
