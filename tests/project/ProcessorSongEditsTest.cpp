// An edit reaches what the song plays with the edit itself: a pattern edit, a
// row edit or a host load on its own thread is heard from the next passage of
// a render that runs no tick, at every tick rate and block size.
#include "tests/project/SongRenderRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr int kRealTimeTick = 1200; // 25 ms at 48 kHz
constexpr juce::int64 kSongLength = SongRenderRig::kRows * SongRenderRig::kPassage;
constexpr int kFilledTrack = 2;

struct TickRate
{
    const char* name;
    int everySamples;
};
const TickRate kTickRates[] = { { "real time", kRealTimeTick }, { "40x", 40 * kRealTimeTick }, { "no tick", 0 } };
constexpr int kBlocks[] = { 64, 512, 4096 };

// The edit of the issue: A02 selected, one hit filled in on track 3.
void fillA02 (SongRenderRig& song)
{
    song.rig.p.getPatterns().select (1);
    ASSERT_FALSE (song.rig.p.getPatternEditing().euclideanFill (kFilledTrack, 1).isEmpty());
}

int filledHits (SongRenderRig& song)
{
    return song.rig.p.getKit().voice (kFilledTrack).getTriggerCount();
}

// Runs `render` at every tick rate and block size: 6 of 6 A02 passages carry the
// edit, and each render is, sample for sample, the real-time one at 512.
void atEveryRateAndBlock (const std::function<SongRenderRig::Result (SongRenderRig&, int block, int tickEvery)>& render)
{
    std::vector<float> reference;
    for (const int block : kBlocks)
        for (const auto& rate : kTickRates)
        {
            SCOPED_TRACE (juce::String (rate.name) + ", blocks of " + juce::String (block));
            SongRenderRig song (block);
            const auto r = render (song, block, rate.everySamples);
            EXPECT_EQ (filledHits (song), 6) << "every A02 passage has the edit";
            EXPECT_EQ (r.triggersA, 6);
            EXPECT_EQ (r.triggersB, 6);
            auto left = r.left;
            left.resize ((size_t) kSongLength);
            if (reference.empty() && block == 512)
                reference = left;
            if (! reference.empty())
            {
                EXPECT_EQ (firstDifference (left, reference), -1) << "sample for sample what real time plays";
            }
        }
}
} // namespace

TEST (ProcessorSongEdits, APatternEditBeforeTheHostsTransportStartsIsInEveryPassage)
{
    atEveryRateAndBlock ([] (SongRenderRig& song, int block, int tickEvery) {
        song.rig.p.getSong().setSongMode (true);
        fillA02 (song);
        song.rig.p.setPlayHead (&song.host);
        song.rig.set (ParamIds::seqOn, 1.0f);
        return song.run (kSongLength, tickEvery, block);
    });
}

TEST (ProcessorSongEdits, APatternEditWhileTheSongPlaysIsInEveryLaterPassage)
{
    atEveryRateAndBlock ([] (SongRenderRig& song, int block, int tickEvery) {
        song.start (SongRenderRig::Clock::own);
        bool edited = false;
        return song.run (kSongLength, tickEvery, block, [&] (juce::int64 done) {
            if (! edited && done >= 4096)
            {
                edited = true;
                fillA02 (song); // within the first passage (A01), at sample 4096
            }
        });
    });
}

// A row edit and a host load during playback on the own transport reach the
// sequencer at once: with no tick at all, the passages after them play the new rows.
TEST (ProcessorSongEdits, RowEditsAndHostLoadsAreHeardWithoutATick)
{
    struct Case
    {
        const char* name;
        std::function<void (SongRenderRig&, const juce::MemoryBlock& allA02)> change;
        int triggersA, triggersB;
    };
    const Case cases[] = {
        { "track 1 muted on every row",
          [] (SongRenderRig& song, const juce::MemoryBlock&) {
              for (int row = 0; row < SongRenderRig::kRows; ++row)
                  song.rig.p.getSongEditing().toggleMute (row, 0);
          },
          1, 6 },
        { "a host load of twelve A02 rows",
          [] (SongRenderRig& song, const juce::MemoryBlock& allA02) {
              std::thread host ([&] { song.rig.p.setStateInformation (allA02.getData(), (int) allA02.getSize()); });
              host.join();
          },
          1, 11 },
        { "a host load, then a row edit",
          [] (SongRenderRig& song, const juce::MemoryBlock& allA02) {
              std::thread host ([&] { song.rig.p.setStateInformation (allA02.getData(), (int) allA02.getSize()); });
              host.join();
              song.rig.p.getSongEditing().toggleMute (SongRenderRig::kRows - 1, 1); // A02 silent on the last row
          },
          1, 10 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SongRenderRig song;
        // The state to load: the same song with every row on A02, the transport on.
        auto rows = song.rig.p.getSong().song();
        const auto alternating = rows;
        for (int i = 0; i < rows.count; ++i)
            rows.rows[i].pattern = 1;
        song.rig.p.getSong().setSong (rows);
        song.rig.set (ParamIds::seqOn, 1.0f);
        juce::MemoryBlock allA02;
        song.rig.p.getStateInformation (allA02);
        song.rig.p.getSong().setSong (alternating);

        song.start (SongRenderRig::Clock::own);
        const auto r = song.run (kSongLength, 0, ProcessorRig::kBlock, [&] (juce::int64 done) {
            if (done == ProcessorRig::kBlock)
                c.change (song, allA02); // after the first hit of row 1
        });
        EXPECT_EQ (r.triggersA, c.triggersA);
        EXPECT_EQ (r.triggersB, c.triggersB);
    }
}
