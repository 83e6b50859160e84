// A song renders the same whether the message thread ticks as in real time,
// ten or forty times less often (a bounce), or never: the sequencer walks the
// song itself. Blocks longer than the prepared buffers play in pieces.
#include "tests/project/SongRenderRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr int kRealTimeTick = 1200; // 25 ms at 48 kHz

// A tick every 25 ms of audio, as in real time; every 250 ms and 1 s, as a
// bounce at ten and forty times real time meets it; and none at all.
struct TickRate
{
    const char* name;
    int everySamples;
};
const TickRate kTickRates[] = { { "real time", kRealTimeTick }, { "10x", 10 * kRealTimeTick }, { "40x", 40 * kRealTimeTick }, { "no tick", 0 } };

std::vector<int> alternating (int rows)
{
    std::vector<int> out;
    for (int i = 0; i < rows; ++i)
        out.push_back (i % 2);
    return out;
}

// The song on a transport at every tick rate: six passages of each pattern,
// and sample for sample what real time plays; the renders, in rate order.
std::vector<SongRenderRig::Result> atEveryTickRate (SongRenderRig::Clock clock)
{
    const juce::int64 length = SongRenderRig::kRows * SongRenderRig::kPassage + 4 * SongRenderRig::kPassage;
    std::vector<SongRenderRig::Result> renders;
    for (const auto& rate : kTickRates)
    {
        SCOPED_TRACE (rate.name);
        SongRenderRig song;
        renders.push_back (song.render (clock, length, rate.everySamples));
        const auto& r = renders.back();
        EXPECT_EQ (r.triggersA, 6);
        EXPECT_EQ (r.triggersB, 6);
        EXPECT_EQ (firstDifference (r.left, renders.front().left), -1) << "sample for sample what real time plays";
    }
    return renders;
}
} // namespace

TEST (ProcessorSongBounce, TheHostsTransportPlaysEveryRowAtAnyTickRate)
{
    auto rows = alternating (SongRenderRig::kRows);
    rows.push_back (-1); // the song's silent end
    for (const auto& r : atEveryTickRate (SongRenderRig::Clock::host))
        EXPECT_EQ (r.patterns, rows);
}

TEST (ProcessorSongBounce, TheOwnTransportPlaysEveryRowAndEndsAtAnyTickRate)
{
    const juce::int64 songEnd = SongRenderRig::kRows * SongRenderRig::kPassage;
    for (const auto& r : atEveryTickRate (SongRenderRig::Clock::own))
    {
        EXPECT_GE (r.stoppedAt, songEnd) << "the song ends after its last row";
        EXPECT_LE (r.stoppedAt, songEnd + 3 * ProcessorRig::kBlock);
    }
}

TEST (ProcessorSongBounce, BlocksLongerThanPreparedPlayWhatSmallBlocksPlay)
{
    struct Case
    {
        const char* name;
        int prepared;
        int block;
    };
    const Case kCases[] = { { "8193 prepared at 512", 512, 8193 }, { "16384 prepared at 1024", 1024, 16384 } };
    for (const auto clock : { SongRenderRig::Clock::host, SongRenderRig::Clock::own })
        for (const auto& c : kCases)
        {
            SCOPED_TRACE (c.name);
            // Within the song: after its end the voices' tails settle to silence block by block.
            const juce::int64 song = SongRenderRig::kRows * SongRenderRig::kPassage;
            const juce::int64 length = song / c.block * c.block;
            SongRenderRig longBlocks (c.prepared);
            auto big = longBlocks.render (clock, length, kRealTimeTick, c.block);
            SongRenderRig smallBlocks (c.prepared);
            auto small = smallBlocks.render (clock, length, kRealTimeTick, c.prepared);
            small.left.resize (big.left.size());

            float peak = 0.0f;
            for (const float x : big.left)
                peak = std::max (peak, std::abs (x));
            EXPECT_GT (peak, 1.0e-3f) << "the long blocks sound";
            EXPECT_EQ (big.triggersA + big.triggersB, small.triggersA + small.triggersB);
            EXPECT_GT (big.triggersA + big.triggersB, 8) << "the sequencer moves on";
            EXPECT_EQ (firstDifference (big.left, small.left), -1);
        }
}

TEST (ProcessorSongBounce, AHostJumpPlacesThePassageOfItsPositionInPhase)
{
    SongRenderRig song;
    song.start (SongRenderRig::Clock::host);
    auto& seq = song.rig.p.getSequencer();
    const auto blockAt = [&song] (juce::int64 sample) {
        song.host.samples = sample;
        song.rig.block();
    };
    constexpr double kStepsPerPassage = 4.0;

    blockAt (40 * SongRenderRig::kPassage);
    EXPECT_EQ (seq.playingIndex.load(), -1) << "past the end the silent end plays";
    EXPECT_EQ (seq.songEnd.load(), seq::Sequencer::songFinished);

    blockAt (3 * SongRenderRig::kPassage + 100); // into row 4 (A02)
    EXPECT_EQ (seq.playingIndex.load(), 1);
    EXPECT_EQ (seq.songRow.load(), 3);
    EXPECT_DOUBLE_EQ (seq.rowStartShown.load(), 3 * kStepsPerPassage) << "in phase with the host position";

    // Playing on from there: row 5 (A01) starts on its sample and sounds.
    const int before = song.rig.p.getKit().voice (0).getTriggerCount();
    for (juce::int64 at = 3 * SongRenderRig::kPassage + 100 + ProcessorRig::kBlock; at < 4 * SongRenderRig::kPassage + ProcessorRig::kBlock;
         at += ProcessorRig::kBlock)
        blockAt (at);
    EXPECT_EQ (seq.playingIndex.load(), 0);
    EXPECT_EQ (seq.songRow.load(), 4);
    EXPECT_EQ (song.rig.p.getKit().voice (0).getTriggerCount(), before + 1);
}
