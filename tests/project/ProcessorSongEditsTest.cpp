// An edit reaches what the song plays with the edit itself: a pattern edit, a
// row edit or a host load on its own thread is heard from the next passage of
// a render that runs no tick, at every tick rate and block size.
#include "tests/project/SongRenderRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <utility>
#include <vector>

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
// sequencer at once: with no tick and no worker at all, the passages after
// each play the new rows.
TEST (ProcessorSongEdits, RowEditsAndHostLoadsAreHeardWithoutATick)
{
    using Change = std::function<void (SongRenderRig&, const juce::MemoryBlock& allA02)>;
    const Change muteA01 = [] (SongRenderRig& song, const juce::MemoryBlock&) {
        for (int row = 0; row < SongRenderRig::kRows; ++row)
            song.rig.p.getSongEditing().toggleMute (row, 0);
    };
    const Change muteA02 = [] (SongRenderRig& song, const juce::MemoryBlock&) {
        for (int row = 0; row < SongRenderRig::kRows; ++row)
            song.rig.p.getSongEditing().toggleMute (row, 1);
    };
    const Change hostLoad = [] (SongRenderRig& song, const juce::MemoryBlock& allA02) {
        std::thread host ([&] { song.rig.p.setStateInformation (allA02.getData(), (int) allA02.getSize()); });
        host.join();
    };
    const Change muteLastRow = [] (SongRenderRig& song, const juce::MemoryBlock&) {
        song.rig.p.getSongEditing().toggleMute (SongRenderRig::kRows - 1, 1); // A02 silent on the last row
    };
    constexpr juce::int64 kRow7 = 6 * SongRenderRig::kPassage; // A01; A02 plays rows 2, 4 and 6 before it
    struct Case
    {
        const char* name;
        std::vector<std::pair<juce::int64, Change>> changes; // from the first block at or after a sample
        int triggersA, triggersB;
    };
    const Case cases[] = {
        { "track 1 muted on every row", { { 0, muteA01 } }, 1, 6 },
        { "track 1, then row 7 on, track 2 muted on every row", { { 0, muteA01 }, { kRow7, muteA02 } }, 1, 3 },
        { "a host load of twelve A02 rows", { { 0, hostLoad } }, 1, 11 },
        { "a host load, then a row edit", { { 0, hostLoad }, { kRow7, muteLastRow } }, 1, 10 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SongRenderRig song;
        // The state to load: the same song with every row on A02, in song mode, the transport on.
        auto rows = song.rig.p.getSong().song();
        const auto alternating = rows;
        for (int i = 0; i < rows.count; ++i)
            rows.rows[i].pattern = 1;
        song.rig.p.getSong().setSong (rows);
        song.rig.p.getSong().setSongMode (true);
        song.rig.set (ParamIds::seqOn, 1.0f);
        juce::MemoryBlock allA02;
        song.rig.p.getStateInformation (allA02);
        song.rig.p.getSong().setSong (alternating);

        song.start (SongRenderRig::Clock::own);
        size_t next = 0;
        const auto r = song.run (kSongLength, 0, ProcessorRig::kBlock, [&] (juce::int64 done) {
            if (next < c.changes.size() && done >= c.changes[next].first)
                c.changes[next++].second (song, allA02); // the first after row 1's first hit
        });
        EXPECT_EQ (next, c.changes.size());
        EXPECT_EQ (r.triggersA, c.triggersA);
        EXPECT_EQ (r.triggersB, c.triggersB);
    }
}
