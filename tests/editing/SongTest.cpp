// The song: resolution order, passage counts, edits and playback under the own transport.
#include "editing/SongEditing.h"
#include "editing/SongLength.h"
#include "engine/SongModel.h"
#include "editing/Transport.h"
#include "machines/ParamIds.h"
#include "machines/ParamTreeHost.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

using namespace tarvo;
using namespace tarvo::seq;

namespace
{
// Pattern indices count from 0 while the messages count rows from 1, so a check of rows[2] and the
// text "ROW 03" speak of the same row.
constexpr int A = 0, B = 1, C = 2;

// The casts check nothing, so a test can pass a value outside the valid range: pat (-7) stores -7
// for the clamp test. Repetitions beyond 255 would wrap in the uint8_t.
SongRow pat (int p, int repetitions = 1)
{
    SongRow r;
    r.pattern = (int16_t) p;
    r.repetitions = (uint8_t) repetitions;
    return r;
}

// A jump row to a 1-based row: a LOOP (with its passes), a HALT or a JUMP by its place.
SongRow jumpTo (int row1, int repetitions = 1)
{
    SongRow r;
    r.pattern = kSongJump;
    // Rows are given 1-based as in the messages and stored 0-based: jumpTo (1) stores target 0. A
    // row1 of 0 would wrap to 255.
    r.target = (uint8_t) (row1 - 1);
    r.repetitions = (uint8_t) repetitions;
    return r;
}

// A default row is an END row with one repetition and no tempo of its own; the stepping table
// below relies on both values.
const SongRow kEnd {};

// Takes the count from the list and adds no END row, so a test can also let a song run off its
// last row. The list is not checked against the room in `rows`.
Song songOf (std::vector<SongRow> rows)
{
    Song s;
    s.count = (int) rows.size();
    for (size_t i = 0; i < rows.size(); ++i)
        s.rows[i] = rows[i];
    return s;
}

// The patterns the song plays passage by passage, at most `limit`.
std::vector<int> heard (const Song& song, int limit = 64)
{
    std::vector<int> out;
    SongPlayer p;
    // The player must be resolved before it is read: resolve gives the pattern to play at the
    // player's place, or a negative number when the song is over, and forward then uses up that
    // one passage. The limit ends the walk through an endless loop.
    for (int p0 = resolve (song, p); p0 >= 0 && (int) out.size() < limit; forward (p), p0 = resolve (song, p))
        out.push_back (p0);
    return out;
}

Song fullSong()
{
    Song s;
    s.count = kSongRows;
    // A song without an END row, so it can only end by running off row 99. The index stays below
    // 128 for these 99 rows, which gives every row a pattern of its own.
    for (int i = 0; i < kSongRows; ++i)
        s.rows[i] = pat (i % 128, 99);
    return s;
}
} // namespace

// Checks the same songs in two ways: heard walks them passage by passage, and countPassages gives
// the total, with -1 for a song that has no end.
TEST (SongModel, LoopsRepeatTheirSectionsAndCountPassages)
{
    struct Case
    {
        const char* name;
        Song song;
        std::vector<int> heard;
        int passages;
    };
    // The repetitions of a loop are passes in total, not extra jumps: A with a loop of 2 plays A,
    // A. A loop entered again starts its count afresh, so the outer loop of the first case plays
    // A, A, B and then A, A, B once more. A jump row aimed at itself is a HALT, aimed ahead it is
    // a JUMP. An endless loop ends the song when its section holds no pattern to play.
    const Case kCases[] = {
        { "two loops to row 1", songOf ({ pat (A), jumpTo (1, 2), pat (B), jumpTo (1, 2), kEnd }), { A, A, B, A, A, B }, 6 },
        { "a loop of one pass does not jump", songOf ({ pat (A), jumpTo (1, 1), pat (B), kEnd }), { A, B }, 2 },
        { "repetitions", songOf ({ pat (A, 3), pat (B, 2) }), { A, A, A, B, B }, 5 },
        { "a jump skips", songOf ({ pat (A), jumpTo (4), pat (B), pat (C), kEnd }), { A, C }, 2 },
        { "a halt stops", songOf ({ pat (A), jumpTo (2), pat (B) }), { A }, 1 },
        { "nested loops", songOf ({ pat (A), pat (B), jumpTo (2, 3), jumpTo (1, 2), kEnd }), { A, B, B, B, A, B, B, B }, 8 },
        { "empty song", Song {}, {}, 0 },
        { "no pattern", songOf ({ jumpTo (1, 0) }), {}, 0 },
        { "endless loop", songOf ({ pat (A), pat (B), jumpTo (1, 0), kEnd }), { A, B, A, B, A, B, A, B }, -1 },
        { "endless loop left by a jump over an end",
          songOf ({ jumpTo (3), kEnd, pat (A), jumpTo (2, 0) }), { A }, 1 },
        { "endless loop without a pattern in its section", songOf ({ pat (A), jumpTo (3), jumpTo (2, 0) }), { A }, 1 },
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.name);
        // The expected length is also the limit, which cuts the endless loop after eight passages.
        // The walk therefore can't show a passage too many; the count below does.
        const auto h = heard (c.song, (int) c.heard.size());
        EXPECT_EQ (h, c.heard);
        EXPECT_EQ (countPassages (c.song), c.passages);
    }
}

TEST (SongModel, FiniteSongsOfManyPassagesAreCountedAndNestedLoopsInBulk)
{
    // 99 rows of 99 passages make 9801.
    EXPECT_EQ (countPassages (fullSong()), 99 * 99);

    auto looped = fullSong(); // 98 rows of 99 passages, played 99 times
    // The loop takes the place of the last pattern row, which leaves 98 rows: 98 * 99 = 9702
    // passages, times 99 passes = 960498.
    looped.rows[98] = jumpTo (1, 99);
    EXPECT_EQ (countPassages (looped), 98 * 99 * 99);

    // Eight loops nested at 99 passes each: far beyond the int range, yet finite.
    Song nested;
    nested.count = 10;
    nested.rows[0] = pat (A);
    // Rows 2 to 9 all jump back to row 1, so each loop repeats the ones before it and A plays 99
    // to the power of 8 times, about 9.2e15. The count has to stop at the largest int instead of
    // wrapping, and -1 would be wrong because the song does end.
    for (int i = 1; i <= 8; ++i)
        nested.rows[i] = jumpTo (1, 99);
    nested.rows[9] = kEnd;
    EXPECT_EQ (countPassages (nested), std::numeric_limits<int>::max());

    auto endless = fullSong();
    // Rows 50 to 98 repeat without end, so the 49 finite rows in front of them no longer matter to
    // the count.
    endless.rows[98] = jumpTo (50, 0);
    EXPECT_EQ (countPassages (endless), -1) << "a jump back without a bound";
}

TEST (SongModel, ClampsOfAnInstalledSong)
{
    // Each row breaks a different limit. A negative pattern that is no row kind becomes an END,
    // and a pattern row needs at least one repetition. The same 0 on a loop has a meaning and is
    // kept.
    Song s;
    s.count = 120;
    s.rows[0] = pat (-7);
    s.rows[1] = pat (A, 0);
    s.rows[2].tempo = 5;
    s.rows[2].pattern = A;
    s.rows[3] = pat (B);
    s.rows[3].tempo = 400;
    s.rows[3].offset = 70;
    s.rows[3].length = 80;
    s.rows[4] = jumpTo (1, 0);
    const auto c = clampedSong (s);
    EXPECT_EQ (c.count, 99);
    EXPECT_EQ (c.rows[0].pattern, kSongEnd);
    EXPECT_EQ (c.rows[1].repetitions, 1);
    EXPECT_EQ (c.rows[2].tempo, 20);
    EXPECT_EQ (c.rows[3].tempo, 300);
    // Offset and length are clamped each for itself, 70 to 63 and 80 to 64. The length is not
    // shortened to the steps left after the offset.
    EXPECT_EQ (c.rows[3].offset, 63);
    EXPECT_EQ (c.rows[3].length, 64);
    EXPECT_EQ (c.rows[4].repetitions, 0) << "a LOOP may be endless";
}

namespace
{
// The members are built in the order they are declared, and each one takes those above it in its
// constructor. Moving a line up would hand over an object that is not built yet.
struct SongRig
{
    ParamTreeHost host;
    Sequencer sequencer;
    PatternBank bank { sequencer };
    InstanceLinks links { sequencer, host.tree, juce::AudioProcessor::wrapperType_Undefined };
    SongPlayback playback { { sequencer, bank, links, host.tree } };
    SongEditing edit { playback, bank, host.tree };

    // Songs go in and come out through the playback, so the tests read the song an edit has really
    // put there. song() returns a copy: call it again after each edit.
    void set (std::vector<SongRow> rows) { playback.setSong (songOf (std::move (rows))); }
    Song song() const { return playback.song(); }
};

std::unique_ptr<SongRig> makeRig() { return std::make_unique<SongRig>(); }
} // namespace

TEST (SongEditing, RemovingAndInsertingRowsRetargetJumps)
{
    auto rig = makeRig();
    // The loop in row 6 targets row 5 (stored 4) and the loop in row 7 targets row 3 (stored 2).
    // Removing row 3 moves the first target to 3. The second stays 2, which now names the former
    // row 4.
    rig->set ({ pat (A), pat (B), pat (C), pat (A), pat (B), jumpTo (5, 2), jumpTo (3, 2), kEnd });
    EXPECT_EQ (rig->edit.removeRow (2), juce::String ("ROW 03 REMOVED"));
    EXPECT_EQ (rig->song().count, 7);
    EXPECT_EQ (rig->song().rows[4].target, 3) << "the loop to row 5 now targets row 4";
    EXPECT_EQ (rig->song().rows[5].target, 2) << "a target on the removed row names the row that followed";
    // The slot freed behind the last row is an END again, so no old row is left beyond the count.
    EXPECT_EQ (rig->song().rows[7].pattern, kSongEnd);

    // The copy of row 2 pushes all later rows down by one. Both targets lie behind it and move
    // along, 3 to 4 and 2 to 3, so the loops still jump to the same rows.
    EXPECT_EQ (rig->edit.insertRow (1), juce::String ("ROW 02 INSERTED"));
    EXPECT_EQ (rig->song().rows[1].pattern, B) << "a copy of the row";
    EXPECT_EQ (rig->song().rows[5].target, 4);
    EXPECT_EQ (rig->song().rows[6].target, 3);

    auto empty = makeRig();
    // An END row is not copied: inserting on it puts the bank's current pattern in front instead.
    // The song can then lose one row again, but the last one left is refused.
    empty->bank.setCurrentIndex (17);
    EXPECT_EQ (empty->edit.insertRow (0), juce::String ("ROW 01 INSERTED"));
    EXPECT_EQ (empty->song().rows[0].pattern, 17) << "the current pattern in front of END";
    EXPECT_EQ (empty->song().rows[1].pattern, kSongEnd);
    EXPECT_EQ (empty->edit.removeRow (0), juce::String ("ROW 01 REMOVED"));
    EXPECT_EQ (empty->edit.removeRow (0), juce::String ("LAST ROW STAYS"));

    auto full = makeRig();
    // All 99 rows are in use, so one more would push a row out; the insertion is refused.
    full->playback.setSong (fullSong());
    EXPECT_EQ (full->edit.insertRow (3), juce::String ("SONG FULL (99 ROWS)"));
}

TEST (SongEditing, SteppingFields)
{
    using F = SongField;
    // A row, the step made on one of its fields, and the pattern, repetitions and tempo expected
    // afterwards. All three are compared, which also shows that a step leaves the other fields
    // alone.
    struct Case
    {
        SongRow row;
        int index;
        F field;
        int delta;
        int pattern, repetitions, tempo;
    };
    SongRow tempo25 = pat (A);
    tempo25.tempo = 25;
    // From END one step up gives a jump row and two steps give pattern A. A tempo of 0 means the
    // row has none: one step up starts at the current tempo, and 25 - 10 = 15 falls below the
    // lowest tempo of 20 and returns to 0. Repetitions stop at 1 on a pattern row, but at 0 on a
    // loop.
    const Case kCases[] = {
        { kEnd, 1, F::pattern, 1, kSongJump, 1, 0 },         // a LOOP to row 1
        { kEnd, 1, F::pattern, 2, A, 1, 0 },
        { pat (A), 1, F::tempo, 1, A, 1, 133 },              // the current tempo
        { tempo25, 1, F::tempo, -10, A, 1, 0 },
        { pat (A), 1, F::tempo, -1, A, 1, 0 },
        { pat (A, 99), 1, F::repetitions, 5, A, 99, 0 },
        { pat (A, 1), 1, F::repetitions, -1, A, 1, 0 },
        { jumpTo (1, 1), 1, F::repetitions, -1, kSongJump, 0, 0 }, // endless
        { kEnd, 1, F::repetitions, 3, kSongEnd, 1, 0 },       // does not apply
    };
    for (const auto& c : kCases)
    {
        auto rig = makeRig();
        // Has to be set before the step, which reads it: 133 is the value the tempo case expects.
        rig->host.set (ParamIds::seqBpm, 133.0f);
        // The tested row stands on row 2 behind a pattern, so a new jump row with its target on
        // row 1 points back and is a LOOP.
        rig->set ({ pat (B), c.row, kEnd });
        rig->edit.stepField (c.index, c.field, c.delta);
        const auto r = rig->song().rows[c.index];
        EXPECT_EQ (r.pattern, c.pattern) << (int) c.field << " " << c.delta;
        EXPECT_EQ (r.repetitions, c.repetitions) << (int) c.field << " " << c.delta;
        EXPECT_EQ (r.tempo, c.tempo) << (int) c.field << " " << c.delta;
    }
    auto rig = makeRig();
    rig->set ({ kEnd });
    // The same step as in the first line of the table, but here the target, row 1, is the row
    // itself.
    rig->edit.stepField (0, F::pattern, 1);
    EXPECT_EQ (kindOf (rig->song().rows[0], 0), RowKind::halt) << "on row 1 a jump row halts";
}

TEST (SongEditing, MutesClipboardAndMessages)
{
    auto rig = makeRig();
    rig->set ({ pat (A), pat (B), kEnd });
    // Row and track are 0-based in the call and 1-based in the message. Track index 3 is bit 3 of
    // the row's mask, and a second toggle clears it.
    EXPECT_EQ (rig->edit.toggleMute (1, 3), juce::String ("TRACK 4 MUTED ON ROW 02"));
    EXPECT_EQ (rig->song().rows[1].mutes, 1 << 3);
    EXPECT_EQ (rig->edit.toggleMute (1, 3), juce::String ("TRACK 4 PLAYS ON ROW 02"));
    EXPECT_EQ (rig->edit.toggleMute (2, 3), juce::String()) << "not a pattern row";
    // Track indices run from 0 to 15; 16 changes nothing and returns no message.
    EXPECT_EQ (rig->edit.toggleMute (0, 16), juce::String());

    EXPECT_EQ (rig->edit.paste(), juce::String ("NO SONG COPIED"));
    EXPECT_EQ (rig->edit.copy(), juce::String ("SONG COPIED (3 ROWS)"));
    // A cleared song still has one row, its END, so copying it works and reports one row. The
    // count in the message includes the END row: A, B and END make 3.
    EXPECT_EQ (rig->edit.clear(), juce::String ("SONG CLEARED"));
    EXPECT_TRUE (isEmpty (rig->song()));
    EXPECT_EQ (rig->edit.copy(), juce::String ("SONG COPIED (1 ROWS)"));
    EXPECT_EQ (rig->edit.paste(), juce::String ("SONG PASTED (1 ROWS)"));
}

TEST (SongPlayback, AStartTheSequencerRefusesIsReportedAndPlaysNothing)
{
    auto rig = makeRig();
    rig->set ({ pat (A), kEnd });
    rig->playback.setSongMode (true);
    // Makes the sequencer turn down the song's hand-over. The checks below go through all that a
    // start sets, because a start that fails halfway must leave no run request, no pending pattern
    // and no transport switched on.
    rig->sequencer.refuseHandOversForTest (true);
    EXPECT_EQ (rig->playback.play(), juce::String ("SONG NOT STARTED -- TRY AGAIN"));
    EXPECT_FALSE (rig->playback.playing());
    EXPECT_FALSE (rig->playback.drivesPatterns());
    EXPECT_FALSE (rig->sequencer.installPending());
    EXPECT_FALSE (rig->sequencer.runRequest.load());
    EXPECT_LT (rig->host.tree.getRawParameterValue (ParamIds::seqOn)->load(), 0.5f) << "the transport stays off";

    rig->sequencer.refuseHandOversForTest (false);
    // The refused start must not block the next one: the same call succeeds with nothing reset in
    // between.
    EXPECT_EQ (rig->playback.play(), juce::String ("SONG ROW 01"));
    EXPECT_TRUE (rig->playback.playing());
}

namespace
{
// The song played by a sequencer that renders blocks, with a tick after each
// block as the processor runs them; what the blocks triggered, as a track mask.
struct PlayingSongRig : SongRig
{
    Transport transport { bank, playback, links, sequencer, host.tree };
    // One bit per track, gathered over all blocks rendered so far. Set it to 0 before the blocks
    // to be judged.
    unsigned heard = 0;

    PlayingSongRig()
    {
        // The sequencer is prepared before the first block, with the same block size of 512 that
        // block() renders.
        sequencer.prepare (48000.0, 512);
        // Both tracks trigger on the first step of A, so a start of the whole pattern shows as
        // 0b11 within a few blocks.
        for (const int track : { 0, 1 })
            bank.pattern (A).tracks[track].steps[0].trig = 1;
    }

    void block()
    {
        // The transport state is read afresh from the parameter for each block, on from 0.5
        // upward, so a start or stop takes effect with the next block.
        const bool on = host.tree.getRawParameterValue (ParamIds::seqOn)->load() >= 0.5f;
        const int n = sequencer.process (PlayHeadState {}, 512, on, 120.0, 50.0);
        // The events belong to the block just rendered; only the first n entries are read.
        for (int i = 0; i < n; ++i)
            heard |= 1u << sequencer.eventData()[i].track;
    }

    void run (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
        {
            block();
            // The tick follows the block because it reacts to what the block has reported, such as
            // a passage that began or the end of the song.
            playback.service();
        }
    }
};
} // namespace

TEST (SongPlayback, PatternModePlaysTheCurrentPatternAgainAfterTheSong)
{
    // How the song stops; the mode goes off after it (or just after the end was taken).
    enum class Stop { byItself, endBegun, endTaken, byTheUser };
    struct Case
    {
        const char* name;
        std::vector<SongRow> rows;
        Stop stop;
        bool runsOn; // the transport still runs once the mode is off
    };
    SongRow mutedRow = pat (A);
    // Track index 1 is one of the two that sound in A. A mute left behind by the song would show
    // as 0b01 at the end of the test.
    mutedRow.mutes = 1 << 1;
    // The transport runs on in just one case: the end has been taken but has not begun, so
    // switching the mode off still comes in time to keep the sequencer running.
    const Case kCases[] = {
        { "END row", { pat (A), kEnd }, Stop::byItself, false },
        { "off the last row", { pat (A) }, Stop::byItself, false },
        { "HALT row", { pat (A), jumpTo (2), pat (B) }, Stop::byItself, false },
        { "mode off once the end began", { pat (A), kEnd }, Stop::endBegun, false },
        { "mode off while the end waits to begin", { pat (A), kEnd }, Stop::endTaken, true },
        { "STOP on a row with a mute", { mutedRow, kEnd }, Stop::byTheUser, false },
    };
    // At 48 kHz and 120 BPM, 16 steps last 2 s or 96000 samples, which is 187.5 blocks of 512. 400
    // blocks thus leave room for the one passage of these songs and its end.
    constexpr int kSongBlocks = 400; // a 16-step passage lasts 188 blocks
    for (const auto& c : kCases)
    {
        auto rig = std::make_unique<PlayingSongRig>();
        auto& seq = rig->sequencer;
        rig->set (c.rows);
        EXPECT_EQ (rig->transport.playSongFrom (0), juce::String ("SONG ROW 01")) << c.name;
        // A song that stops by itself has no moment to catch; the loop simply runs until playback
        // is over.
        bool reached = c.stop == Stop::byItself;
        for (int b = 0; b < kSongBlocks && rig->playback.playing() && ! (reached && c.stop != Stop::byItself); ++b)
        {
            rig->block();
            if (c.stop == Stop::endBegun || c.stop == Stop::endTaken)
                reached = seq.playingIndex.load() < 0 && seq.runRequest.load() == (c.stop == Stop::endTaken);
            if (c.stop == Stop::byTheUser && b == 20)
            {
                rig->transport.local (false);
                reached = true;
            }
            // The tick is left out as soon as the wanted moment is reached. It would react to the
            // end itself, and the mode would then be switched off too late for the case.
            if (! reached || c.stop == Stop::byItself)
                rig->playback.service();
        }
        ASSERT_TRUE (reached) << c.name;
        rig->playback.setSongMode (false);
        rig->run (4);
        EXPECT_EQ (seq.playing.load(), c.runsOn) << c.name;
        EXPECT_EQ (seq.playingIndex.load(), A) << c.name << ": the current pattern is back";

        rig->transport.local (false);
        // Two blocks let the stop take effect before the mask is cleared, so what is heard below
        // comes from the new start alone.
        rig->run (2);
        rig->heard = 0;
        rig->transport.local (true);
        rig->run (4);
        EXPECT_TRUE (seq.playing.load()) << c.name << ": PLAY runs the pattern";
        EXPECT_TRUE (seq.runRequest.load()) << c.name;
        EXPECT_EQ (rig->heard, 0b11u) << c.name << ": the current pattern plays whole, without the row's mutes";
    }
}

TEST (SongPlayback, ModeOffWhileARowPlaysLetsItRunOn)
{
    auto rig = std::make_unique<PlayingSongRig>();
    // The edited pattern differs from the one the song plays, so the index checked at the end
    // tells which of the two runs on.
    rig->bank.setCurrentIndex (C);
    rig->set ({ pat (A), pat (B), kEnd });
    rig->transport.playSongFrom (0);
    rig->run (20);
    rig->playback.setSongMode (false);
    // 20 + 100 blocks stay within the 188 of the first passage, so A is still playing its row when
    // the checks are made.
    rig->run (100);
    EXPECT_TRUE (rig->sequencer.playing.load());
    EXPECT_EQ (rig->sequencer.playingIndex.load(), A) << "the row's pattern runs on, not the edited one";
    EXPECT_FALSE (rig->sequencer.installPending());
}

namespace
{
// Plays blocks until the sequencer stops (at most `limit`), with a tick after
// each; the pattern the song reports at each passage.
std::vector<int> passagesUntilTheEnd (PlayingSongRig& rig, int limit)
{
    // The first pattern is noted before any block is rendered, because the start itself already
    // sets it. Later ones are added when the passage counter moves, which also catches a pattern
    // that follows itself, as in A, A.
    std::vector<int> playing { rig.playback.playingPattern() };
    int passages = rig.sequencer.passages.load();
    for (int b = 0; b < limit && rig.playback.playing(); ++b)
    {
        rig.block();
        rig.playback.service();
        // The counter may move at the song's end as well; the second condition keeps that from
        // being noted as a passage.
        if (rig.sequencer.passages.load() != passages && rig.sequencer.songEnd.load() == Sequencer::songPlays)
            playing.push_back (rig.playback.playingPattern());
        passages = rig.sequencer.passages.load();
    }
    return playing;
}
} // namespace

TEST (SongPlayback, OwnTransportFollowsPassagesAndStopsAtTheEnd)
{
    auto rig = std::make_unique<PlayingSongRig>();
    EXPECT_EQ (rig->playback.play(), juce::String ("SONG IS EMPTY"));
    rig->set ({ pat (A), jumpTo (1, 2), pat (B), jumpTo (1, 2), kEnd });
    rig->playback.setSongMode (true);
    EXPECT_EQ (rig->playback.play(), juce::String ("SONG ROW 01"));
    // play only asks for the start: the pattern and the run request wait here until a block takes
    // them.
    EXPECT_TRUE (rig->sequencer.installPending());
    EXPECT_TRUE (rig->sequencer.runRequest.load());
    EXPECT_TRUE (rig->playback.drivesPatterns());

    // Six passages of 187.5 blocks take 1125, well within the limit of 2000.
    EXPECT_EQ (passagesUntilTheEnd (*rig, 2000), (std::vector<int> { A, A, B, A, A, B }));
    EXPECT_FALSE (rig->playback.playing()) << "the sequencer stopped at the song's end";
    EXPECT_FALSE (rig->sequencer.playing.load());
    EXPECT_EQ (rig->playback.cursor().row, 0) << "the next start plays row 1";
}

TEST (SongPlayback, HaltResumesAfterItAndTwoStopsRewind)
{
    auto rig = std::make_unique<PlayingSongRig>();
    rig->set ({ pat (A), jumpTo (2), pat (B), kEnd });
    rig->playback.setSongMode (true);
    rig->playback.play();
    // The song plays row 1 and stops at row 2, whose target is the row itself. The cursor then
    // stands behind the HALT, otherwise the next start would halt at once.
    EXPECT_EQ (passagesUntilTheEnd (*rig, 1000), (std::vector<int> { A }));
    EXPECT_EQ (rig->sequencer.songEnd.load(), Sequencer::songHalted);
    EXPECT_FALSE (rig->playback.playing());
    EXPECT_EQ (rig->playback.cursor().row, 2) << "the row after the HALT";
    EXPECT_EQ (rig->playback.play(), juce::String ("SONG ROW 03"));

    rig->playback.stop();
    EXPECT_EQ (rig->playback.cursor().row, 2) << "one stop keeps the row";
    rig->playback.stop();
    EXPECT_EQ (rig->playback.cursor().row, 0) << "a second stop rewinds";
    // Row 2 is the HALT and has no pattern to start with, so the start falls back to row 1.
    EXPECT_EQ (rig->playback.playFrom (1), juce::String ("SONG ROW 01")) << "from the HALT row the song starts over";
}
