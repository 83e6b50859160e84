// What plays, and when, comes out of a bounce as out of real time, at every
// block size: a pattern chain, a song replaced while the host plays it, a song
// through a second prepareToPlay and through SEQ ON off and on, row tempos, and
// a host that rounds its position.
#include "tests/project/BounceRender.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr int kPassage = SongRenderRig::kPassage; // four steps at 300 BPM

std::vector<int> alternatingThenEnd (int rows)
{
    std::vector<int> out;
    for (int i = 0; i < rows; ++i)
        out.push_back (i % 2);
    out.push_back (-1);
    return out;
}

// Renders at every tick rate for each block size; each render is checked by
// `expect`, and must equal the real-time render at its block size.
void atEveryRateAndBlock (const std::function<Bounce (int tickEvery, int block)>& render, const std::function<void (const Bounce&)>& expect)
{
    for (const int block : kBounceBlocks)
    {
        std::vector<Bounce> renders;
        for (const auto& rate : kBounceRates)
        {
            SCOPED_TRACE (testing::Message() << rate.name << ", blocks of " << block);
            renders.push_back (render (rate.everySamples, block));
            expect (renders.back());
            EXPECT_EQ (firstDifference (renders.back().left, renders.front().left), -1) << "sample for sample what real time plays";
        }
    }
}

seq::SongRow patternRow (int pattern, int repetitions, int tempo = 0)
{
    seq::SongRow row;
    row.pattern = (int16_t) pattern;
    row.repetitions = (uint8_t) repetitions;
    row.tempo = (uint16_t) tempo;
    return row;
}

seq::Song songOf (std::initializer_list<seq::SongRow> rows)
{
    seq::Song song;
    song.count = 0;
    for (const auto& row : rows)
        song.rows[song.count++] = row;
    song.rows[song.count++] = seq::SongRow {}; // END
    return song;
}

// A01 x12 then A02 x12, in song mode, as a state of its own.
juce::MemoryBlock halvesState()
{
    SongRenderRig maker;
    maker.rig.p.getSong().setSong (songOf ({ patternRow (0, 12), patternRow (1, 12) }));
    maker.rig.p.getSong().setSongMode (true);
    maker.rig.set (ParamIds::seqOn, 1.0f);
    juce::MemoryBlock state;
    maker.rig.p.getStateInformation (state);
    return state;
}
} // namespace

// A01 -> A02 -> A03 plays 0 1 2 0 1 2 on either transport, whether a tick
// comes as in real time, at 40x, or never.
TEST (BounceTiming, AChainPlaysEachEntryInTurnAtAnyTickRate)
{
    for (const auto clock : { SongRenderRig::Clock::host, SongRenderRig::Clock::own })
    {
        SCOPED_TRACE (clock == SongRenderRig::Clock::host ? "host" : "own");
        const auto render = [clock] (int tickEvery, int block) {
            SongRenderRig rig (block);
            auto& bank = rig.rig.p.getPatterns();
            for (auto& t : bank.pattern (2).tracks)
                t.length = 4;
            bank.pattern (2).tracks[2].steps[0].trig = 1;
            bank.select (0);
            bank.chainAdd (1);
            bank.chainAdd (2);
            rig.rig.set (ParamIds::seqOn, 1.0f);
            if (clock == SongRenderRig::Clock::host)
                rig.rig.p.setPlayHead (&rig.host);
            else
                rig.rig.p.getSequencer().runRequest.store (true);
            auto r = renderBounce (rig.rig, clock == SongRenderRig::Clock::host ? &rig.host : nullptr, 29 * 4096, tickEvery, block); // into the 13th passage
            EXPECT_EQ (rig.rig.p.getKit().voice (2).getTriggerCount(), 4);
            return r;
        };
        atEveryRateAndBlock (render, [] (const Bounce& r) {
            EXPECT_EQ (r.patterns, (std::vector<int> { 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0 }));
        });
    }
}

// The host plays the alternating song for five and a half passages; then the
// song becomes A01 x12, A02 x12, by an edit or by a host load on its thread:
// from there A01 plays (the passage of the host position) to passage 12, A02 to
// passage 24, then the silent end.
TEST (BounceTiming, ASongReplacedWhileTheHostPlaysItPlaysThePassageOfTheHostPosition)
{
    const auto state = halvesState();
    for (const bool byLoad : { false, true })
    {
        SCOPED_TRACE (byLoad ? "host load" : "song edit");
        const auto render = [&] (int tickEvery, int block) {
            SongRenderRig song (block);
            song.start (SongRenderRig::Clock::host);
            constexpr juce::int64 kReplaceAt = 13 * 4096; // 5.5 passages, on every block size's boundary
            return renderBounce (song.rig, &song.host, 30 * kPassage, tickEvery, block, [&] (juce::int64 at) {
                if (at != kReplaceAt)
                    return;
                if (byLoad)
                    song.rig.p.setStateInformation (state.getData(), (int) state.getSize());
                else
                    song.rig.p.getSong().setSong (songOf ({ patternRow (0, 12), patternRow (1, 12) }));
            });
        };
        atEveryRateAndBlock (render, [] (const Bounce& r) {
            EXPECT_EQ (r.patterns, (std::vector<int> { 0, 1, 0, 1, 0, 1, 0, 1, -1 }));
        });
    }
}

// prepareToPlay again in row 10 of the song on the own transport: row 10
// plays again from its start, then rows 11 and 12, and the song ends; a tick
// right after the preparation still sees the song play.
TEST (BounceTiming, ASongGoesOnAfterASecondPrepareToPlay)
{
    constexpr juce::int64 kPrepareAt = 22 * 4096; // in row 10
    const auto render = [] (int tickEvery, int block) {
        SongRenderRig song (block);
        song.start (SongRenderRig::Clock::own);
        auto r = renderBounce (song.rig, nullptr, 16 * kPassage, tickEvery, block, [&] (juce::int64 at) {
            if (at != kPrepareAt)
                return;
            song.rig.p.prepareToPlay (ProcessorRig::kRate, block);
            if (tickEvery > 0)
            {
                song.rig.tick();
                EXPECT_TRUE (song.rig.p.getSong().playing()) << "the message thread sees the song play on";
            }
        });
        EXPECT_EQ (song.rig.p.getKit().voice (1).getTriggerCount(), 7) << "row 10 again from its start";
        return r;
    };
    atEveryRateAndBlock (render, [] (const Bounce& r) {
        EXPECT_EQ (r.patterns, alternatingThenEnd (SongRenderRig::kRows));
        const juce::int64 end = SongRenderRig::kRows * kPassage + (kPrepareAt - 9 * kPassage);
        EXPECT_GE (r.stoppedAt, end);
        EXPECT_LE (r.stoppedAt, end + 4096 + 2 * 4096);
    });
}

// SEQ ON off in row 5 and on again later: row 5 plays again from its start
// and the song goes on to its end.
TEST (BounceTiming, ASongGoesOnAfterSeqOnOffAndOn)
{
    const auto render = [] (int tickEvery, int block) {
        SongRenderRig song (block);
        song.start (SongRenderRig::Clock::own);
        auto r = renderBounce (song.rig, nullptr, 18 * kPassage, tickEvery, block, [&] (juce::int64 at) {
            if (at == 11 * 4096)
                song.rig.set (ParamIds::seqOn, 0.0f);
            if (at == 15 * 4096)
                song.rig.set (ParamIds::seqOn, 1.0f);
        });
        EXPECT_EQ (song.rig.p.getKit().voice (0).getTriggerCount(), 7) << "row 5 again from its start";
        EXPECT_EQ (song.rig.p.getSequencer().songEnd.load(), seq::Sequencer::songFinished);
        return r;
    };
    atEveryRateAndBlock (render, [] (const Bounce& r) { EXPECT_EQ (r.patterns, alternatingThenEnd (SongRenderRig::kRows)); });
}

// Row 1 at 300 BPM for six steps, row 2 at 150 BPM: the render is the same at
// every block size and tick rate.
TEST (BounceTiming, ARowsTempoHoldsFromItsFirstSampleAtAnyBlockSize)
{
    std::vector<float> reference;
    const auto render = [&reference] (int tickEvery, int block) {
        SongRenderRig song (block);
        auto& bank = song.rig.p.getPatterns();
        for (auto& t : bank.pattern (0).tracks)
            t.length = 6;
        for (int s = 0; s < 6; ++s)
            bank.pattern (0).tracks[0].steps[s].trig = 1;
        for (auto& t : bank.pattern (1).tracks)
            t.length = 16;
        for (int s = 0; s < 3; ++s)
            bank.pattern (1).tracks[1].steps[s].trig = 1;
        song.rig.p.getSong().setSong (songOf ({ patternRow (0, 1, 300), patternRow (1, 1, 150) }));
        song.rig.set (ParamIds::seqBpm, 120.0f);
        song.start (SongRenderRig::Clock::own);
        auto r = renderBounce (song.rig, nullptr, 8 * 4096, tickEvery, block);
        if (reference.empty())
            reference = r.left;
        EXPECT_EQ (firstDifference (r.left, reference), -1) << "as with blocks of 64";
        return r;
    };
    atEveryRateAndBlock (render, [] (const Bounce& r) { EXPECT_EQ (r.patterns, (std::vector<int> { 0, 1 })); });
}

// A song whose second row sets 300 BPM plays to its end and stops; started
// again before any tick, its first row (no tempo of its own) plays at the
// instrument's 120 BPM, not at the tempo the song ended on.
TEST (BounceTiming, ASongStartedAgainAfterItsEndForgetsTheTempoItEndedOn)
{
    for (const int block : kBounceBlocks)
        for (const auto& rate : kBounceRates)
        {
            SCOPED_TRACE (testing::Message() << rate.name << ", blocks of " << block);
            SongRenderRig song (block);
            song.rig.p.getSong().setSong (songOf ({ patternRow (0, 1), patternRow (1, 1, 300) }));
            song.rig.set (ParamIds::seqBpm, 120.0f);
            song.start (SongRenderRig::Clock::own);
            const auto r = renderBounce (song.rig, nullptr, 12 * 4096, rate.everySamples, block);
            ASSERT_GE (r.stoppedAt, 0) << "the song ended";
            song.rig.p.getSong().play();
            song.rig.block (block);
            EXPECT_EQ (song.rig.p.getSequencer().playingIndex.load(), 0);
            EXPECT_EQ (song.rig.p.getSequencer().tempo.load(), 120.0);
        }
}

namespace
{
// A host that rounds its musical position to 1/1920 beat.
class RoundingHost final : public juce::AudioPlayHead
{
public:
    explicit RoundingHost (double tempo, bool rounds) : bpm (tempo), rounding (rounds) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (bpm);
        info.setTimeInSamples (samples);
        const double ppq = (double) samples / ProcessorRig::kRate * bpm / 60.0;
        info.setPpqPosition (rounding ? std::round (ppq * 1920.0) / 1920.0 : ppq);
        return info;
    }

    double bpm;
    bool rounding;
    juce::int64 samples = 0;
};

std::vector<float> kickRender (double bpm, bool rounds, int block, juce::int64 length)
{
    ProcessorRig rig (false, block);
    RoundingHost host (bpm, rounds);
    rig.p.setPlayHead (&host);
    seq::Pattern kick;
    for (const int s : { 0, 4, 8, 12 })
        kick.tracks[0].steps[s].trig = 1;
    rig.play (kick);
    std::vector<float> left;
    for (; host.samples < length; host.samples += block)
    {
        const auto out = rig.block (block);
        left.insert (left.end(), out.getReadPointer (0), out.getReadPointer (0) + block);
    }
    return left;
}
} // namespace

// A kick on every quarter under a host that rounds its position: the same
// render at every block size, and the render of a host that does not round.
TEST (BounceTiming, AHostsRoundedPositionGivesTheGridAtEveryBlockSize)
{
    for (const double bpm : { 120.0, 123.0 })
    {
        const juce::int64 length = 24 * 4096;
        const auto grid = kickRender (bpm, false, 4096, length);
        for (const int block : { 64, 256, 1024, 4096 })
        {
            SCOPED_TRACE (testing::Message() << bpm << " BPM, blocks of " << block);
            EXPECT_EQ (firstDifference (kickRender (bpm, true, block, length), grid), -1);
        }
    }
}
