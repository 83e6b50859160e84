// The texts of song cells that the SONG page shows.
#include "engine/PatternBank.h"
#include "ui/project/SongTexts.h"

#include <gtest/gtest.h>

using namespace tarvo;
using F = seq::SongField;

TEST (SongTexts, EveryFieldOfEveryKindOfRow)
{
    // Only rows 0 to 5 belong to the song. Row 5 is left as constructed and reads END; row 6 has a
    // pattern but lies past the count, so it reads END too, as does row -1.
    seq::Song s;
    s.count = 6;
    auto& pattern = s.rows[0];
    pattern.pattern = 17;
    pattern.repetitions = 4;
    pattern.offset = 2;
    pattern.length = 16;
    pattern.tempo = 128;
    // After the kind come the repetitions and the target row, counted from 0. The target decides
    // the word: an earlier row gives LOOP, the row itself HALT, a later row JUMP. Target 0 is
    // shown as >01.
    s.rows[1] = { seq::kSongJump, 0, 0 }; // an endless LOOP to row 1
    s.rows[2] = { seq::kSongJump, 3, 0 }; // a LOOP played three times
    s.rows[3] = { seq::kSongJump, 1, 3 }; // HALT
    s.rows[4] = { seq::kSongJump, 1, 5 }; // JUMP
    s.rows[6].pattern = 3;                // past the song's end
    auto plain = s.rows[0];
    plain.length = 0;
    plain.tempo = 0;
    plain.offset = 0;

    struct Case
    {
        int row;
        F field;
        juce::String text;
    };
    const Case cases[] = {
        { 0, F::pattern, PatternBank::patternName (17) },
        { 0, F::repetitions, "x04" },
        { 0, F::offset, "02" },
        { 0, F::length, "16" },
        { 0, F::tempo, "128" },
        { 0, F::target, "" },
        { 0, F::mutes, "" },
        { 1, F::pattern, "LOOP" },
        { 1, F::repetitions, "INF" },
        { 1, F::target, ">01" },
        { 1, F::tempo, "" },
        { 2, F::repetitions, "x03" },
        { 3, F::pattern, "HALT" },
        { 3, F::target, ">04" },
        { 3, F::repetitions, "" },
        { 4, F::pattern, "JUMP" },
        { 4, F::target, ">06" },
        { 5, F::pattern, "END" },
        { 5, F::repetitions, "" },
        { 6, F::pattern, "END" },
        { -1, F::pattern, "END" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ui::song::fieldText (s, c.row, c.field), c.text) << c.row << " field " << (int) c.field;

    // A zero is not shown alike everywhere: an offset of 0 is a number, 00, while a length or
    // tempo of 0 shows dashes.
    s.rows[0] = plain;
    EXPECT_EQ (ui::song::fieldText (s, 0, F::offset), "00");
    EXPECT_EQ (ui::song::fieldText (s, 0, F::length), "--");
    EXPECT_EQ (ui::song::fieldText (s, 0, F::tempo), "---");
}
