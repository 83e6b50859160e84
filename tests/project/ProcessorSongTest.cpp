// The song through the whole processor: the export plays exactly what the live
// song plays, an edit of the playing pattern keeps the song row's settings, and
// a host saving on its own thread never meets half a song edit.
#include "editing/SongDocument.h"
#include "engine/SongModel.h"
#include "project/ExportJob.h"
#include "tests/project/ExportRig.h"
#include "tests/project/StateHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr int kBlock = OfflineRenderer::kBlockSize;
constexpr int kTickFrames = 1200; // 25 ms at 48 kHz

seq::Song songOf (const std::vector<seq::SongRow>& rows)
{
    seq::Song s;
    s.count = (int) rows.size();
    for (size_t i = 0; i < rows.size(); ++i)
        s.rows[i] = rows[i];
    return s;
}

// Plays the live song from row 1 as a host would: blocks of 128 frames and the
// 25 ms tick (with its swap pass: the rig runs no worker). The frame where the
// sequencer stopped, -1 when it still plays at the limit.
juce::int64 liveSongFrames (TarvoAudioProcessor& p, juce::int64 limit, const std::function<void (juce::int64)>& atTick = {})
{
    p.getSong().playFrom (0);
    juce::int64 frames = 0;
    for (int sinceTick = 0; frames < limit;)
    {
        juce::AudioBuffer<float> buffer (std::max (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), kBlock);
        buffer.clear();
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
        if (! p.getSequencer().playing.load())
            return frames;
        frames += kBlock;
        if ((sinceTick += kBlock) >= kTickFrames)
        {
            sinceTick -= kTickFrames;
            if (atTick)
                atTick (frames);
            p.tick();
        }
    }
    return -1;
}

// The song's length in steps, passage by passage, as the song model plays it.
double songSteps (const seq::Song& song, const PatternBank& bank)
{
    double steps = 0.0;
    seq::SongPlayer player;
    for (int p = seq::resolve (song, player); p >= 0; seq::forward (player), p = seq::resolve (song, player))
    {
        const int length = song.rows[player.row].length;
        steps += length > 0 ? (double) length : bank.pattern (p).loopLength();
    }
    return steps;
}

seq::SongRow withLength (seq::SongRow row, int offset, int length)
{
    row.offset = (uint8_t) offset;
    row.length = (uint8_t) length;
    return row;
}

std::vector<seq::SongRow> repeated (const seq::SongRow& row, int count)
{
    return std::vector<seq::SongRow> ((size_t) count, row);
}
} // namespace

TEST (ProcessorSong, TheExportPlaysExactlyWhatTheLiveSongPlays)
{
    struct Case
    {
        const char* name;
        std::vector<seq::SongRow> rows;
        int passages;
    };
    auto loops = std::vector<seq::SongRow> { patternRow (0), patternRow (1, 2), jumpRow (0, 3), withLength (patternRow (1), 2, 3),
                                            jumpRow (3, 4), patternRow (0, 4), seq::SongRow {} };
    const Case cases[] = {
        { "two rows", repeated (patternRow (0), 2), 2 },
        { "six rows", repeated (patternRow (0), 6), 6 },
        { "99 rows", repeated (patternRow (1), 99), 99 },
        { "loops, offsets and repetitions", loops, 3 * 3 + 4 + 4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ExportRig rig;
        rig.folder = rig.folder.getChildFile (c.name);
        // Silent patterns of 4 steps at 300 BPM: passages of 0.2 s, 9600 frames.
        rig.live.set (ParamIds::seqBpm, 300.0f);
        for (int p : { 0, 1 })
            for (auto& t : rig.live.p.getPatterns().pattern (p).tracks)
                t.length = 4;
        rig.live.p.getSong().setSong (songOf (c.rows));
        const double seconds = songSteps (rig.live.p.getSong().song(), rig.live.p.getPatterns()) * 60.0 / 300.0 / 4.0;
        const auto songFrames = (juce::int64) std::llround (seconds * ExportRig::kRate);

        const auto r = rig.exportSong (2.0 * seconds + 1.0);
        ASSERT_TRUE (r.ok) << r.message;
        EXPECT_FALSE (r.truncated) << r.message;
        EXPECT_TRUE (r.message.endsWith (" s, " + juce::String (c.passages) + " passages")) << r.message;

        const juce::int64 live = liveSongFrames (rig.live.p, 2 * songFrames + 48000);
        ASSERT_GE (live, 0) << "the live song ends";
        EXPECT_GE (live, songFrames);
        EXPECT_LE (live, songFrames + 2 * kBlock) << "the sequencer stops within two blocks of the song's end";
        // The export ends with the block after the stop, less the latency it skips.
        const juce::int64 exported = juce::roundToInt (r.seconds * ExportRig::kRate) + rig.live.p.getLatencySamples();
        EXPECT_GE (exported, live);
        EXPECT_LE (exported, live + 2 * kBlock);
    }
}

TEST (ProcessorSong, TheExportJobPlaysSixHandOversToTheEnd)
{
    // Six rows of A01 once each at 120 BPM: 12 s.
    ExportRig rig;
    rig.live.p.getSong().setSong (songOf (repeated (patternRow (0), 6)));
    ExportJob job (rig.live.p, OfflineRenderer::Kind::song, rig.folder, { ExportRig::kRate, kBlock, 30.0 });
    ASSERT_TRUE (job.waitUntilFinished());
    const auto& r = job.result();
    ASSERT_TRUE (r.ok) << r.message;
    EXPECT_FALSE (r.truncated);
    EXPECT_NEAR (r.seconds, 12.0, 0.01);
    EXPECT_EQ (r.message, juce::String (r.seconds, 2) + " s, 6 passages");
}

TEST (ProcessorSong, AnEditOfThePlayingPatternKeepsTheRowsMutesAndLength)
{
    ProcessorRig rig;
    auto& bank = rig.p.getPatterns();
    for (int t : { 0, 1 })
        for (int s : { 0, 4 })
            bank.pattern (0).tracks[t].steps[s].trig = 1;
    // Two passages of 8 steps (2 s), track 2 muted.
    auto row = withLength (patternRow (0, 2), 0, 8);
    row.mutes = 1u << 1;
    rig.p.getSong().setSong (songOf ({ row, seq::SongRow {} }));

    bool edited = false;
    const auto live = liveSongFrames (rig.p, 4 * 48000, [&] (juce::int64 frames) {
        if (! edited && frames >= 6000) // after step 1, before step 5
            edited = ! rig.p.getPatternEditing().euclideanFill (5, 3).isEmpty(); // an unrelated track
    });
    ASSERT_TRUE (edited);
    EXPECT_EQ (rig.p.getKit().voice (1).getTriggerCount(), 0) << "the muted track stays silent";
    EXPECT_EQ (rig.p.getKit().voice (0).getTriggerCount(), 4) << "steps 1 and 5 in each passage";
    EXPECT_GE (live, 96000) << "passages stay 8 steps long";
    EXPECT_LE (live, 96000 + 2 * kBlock);
}

TEST (ProcessorSong, AHostSaveNeverSeesHalfASongEdit)
{
    ProcessorRig rig;
    // Row i plays pattern i; inserting row 1 (a copy of it) shifts every row down, removing it shifts them back.
    std::vector<seq::SongRow> rows;
    for (int i = 0; i < 60; ++i)
        rows.push_back (patternRow (i));
    rig.p.getSong().setSong (songOf (rows));
    const auto consistent = [] (const seq::Song& s) {
        const int shift = s.count - 60;
        if (shift != 0 && shift != 1)
            return false;
        for (int i = 0; i < s.count; ++i)
            if (s.rows[i].pattern != std::max (0, i - shift))
                return false;
        return true;
    };

    std::atomic<bool> done { false };
    std::atomic<int> torn { 0 }, saves { 0 };
    std::thread host ([&] {
        while (! done.load())
        {
            const auto xml = savedDocument (rig.p);
            if (! consistent (SongDocument::read (xml->getChildByName ("patterns")).song))
                ++torn;
            ++saves;
        }
    });
    auto& edit = rig.p.getSongEditing();
    while (saves.load() < 30)
    {
        edit.insertRow (0);
        edit.removeRow (0);
    }
    done.store (true);
    host.join();
    EXPECT_EQ (torn.load(), 0);
}

TEST (ProcessorSong, AHostLoadNeverTearsTheRowsTheMessageThreadReads)
{
    // Two states whose 99 rows all play one pattern: A04 in one, A06 in the other.
    const int kPatterns[] = { 3, 5 };
    std::vector<juce::MemoryBlock> states;
    for (const int pattern : kPatterns)
    {
        ProcessorRig maker;
        maker.p.getSong().setSong (songOf (repeated (patternRow (pattern), seq::kSongRows)));
        states.emplace_back();
        maker.p.getStateInformation (states.back());
    }

    ProcessorRig rig;
    std::atomic<bool> done { false };
    std::atomic<int> loads { 0 }, staleSaves { 0 };
    std::thread host ([&] {
        while (! done.load())
        {
            const int k = loads.load() % 2;
            rig.p.setStateInformation (states[(size_t) k].getData(), (int) states[(size_t) k].getSize());
            const auto xml = savedDocument (rig.p);
            if (SongDocument::read (xml->getChildByName ("patterns")).song.rows[seq::kSongRows - 1].pattern != kPatterns[k])
                ++staleSaves;
            ++loads;
        }
    });
    int torn = 0;
    for (int reads = 1; loads.load() < 40; ++reads)
    {
        const auto& song = rig.p.getSong().song();
        const int first = song.rows[0].pattern;
        for (const auto& row : song.rows)
            if (row.pattern != first)
            {
                ++torn;
                break;
            }
        if (reads % 256 == 0)
            rig.tick();
    }
    done.store (true);
    host.join();
    EXPECT_EQ (torn, 0) << "the message thread never meets half a load";
    EXPECT_EQ (staleSaves.load(), 0) << "a save after a load on the host's thread holds the loaded song";
    rig.tick();
    EXPECT_EQ (rig.p.getSong().song().rows[0].pattern, kPatterns[(loads.load() - 1) % 2]) << "the tick takes the last load";
}
