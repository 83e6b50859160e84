// Scale tables and the snapping of a pitch to a scale.
#include "machines/Scale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

using namespace tarvo;

TEST (Scale, ScaleTableHoldsElevenRowsOfAscendingDegrees)
{
    EXPECT_STREQ (scale::name (0), "Off");
    EXPECT_STREQ (scale::name (7), "Harmonic minor");
    EXPECT_STREQ (scale::name (10), "Blues");
    EXPECT_STREQ (scale::name (11), "");
    EXPECT_STREQ (scale::name (-1), "");
    EXPECT_EQ (scale::degrees (0)[0], -1);
    EXPECT_EQ (scale::degrees (99)[0], -1);

    const int sizes[scale::kScaleCount] = { 0, 12, 7, 7, 7, 7, 7, 7, 5, 5, 6 };
    for (int s = 0; s < scale::kScaleCount; ++s)
    {
        int n = 0;
        for (const int* d = scale::degrees (s); *d >= 0; ++d, ++n)
        {
            EXPECT_LT (*d, 12);
            if (n > 0)
            {
                EXPECT_GT (*d, d[-1]) << scale::name (s);
            }
        }
        EXPECT_EQ (n, sizes[s]) << scale::name (s);
        if (n > 0)
        {
            EXPECT_EQ (scale::degrees (s)[0], 0) << "every scale holds its key";
        }
    }
}

TEST (Scale, SnapMovesToTheNearestDegreeDownwardFirst)
{
    struct Case
    {
        float x;
        int scale, key, root;
        float expected;
    };
    const Case kCases[] = {
        { 3.2f, 2, 0, 48, 2.0f },    // Major: degree 3 is out, -1 gives 2
        { 1.0f, 10, 0, 60, 0.0f },   // Blues: degree 1 out, -1 gives 0
        { 2.0f, 10, 0, 60, 3.0f },   // Blues: -1 gives 1 (out), +1 gives 3
        { 2.7f, 0, 0, 48, 2.7f },    // Off: unchanged, not even rounded
        { 2.7f, 11, 0, 48, 2.7f },   // outside the table: unchanged
        { -2.7f, -1, 0, 48, -2.7f },
        { 2.7f, 1, 0, 48, 3.0f },    // Chromatic only rounds
        { 2.5f, 1, 0, 48, 3.0f },    // halves away from zero
        { -2.5f, 1, 0, 48, -3.0f },
        { 0.0f, 2, 2, 48, -1.0f },   // Major in D: C (degree 10) moves down to B
        { 6.0f, 8, 0, 48, 5.0f },    // Minor pentatonic: F# is a tie between F and G, down wins
        { -13.0f, 2, 0, 48, -13.0f }, // B below the root: in Major
        { 1.0f, 2, 0, 49, 1.0f },    // root C#: 49 + 1 = D, in C major
        { 0.0f, 9, 11, 48, -1.0f },  // Major pentatonic in B: C (degree 1) moves down to B
    };
    for (const auto& c : kCases)
        EXPECT_FLOAT_EQ (scale::snap (c.x, c.scale, c.key, c.root), c.expected)
            << "x " << c.x << " scale " << c.scale << " key " << c.key << " root " << c.root;
}

TEST (Scale, NoteNamesCarryTheOctaveWithMiddleCAsC4)
{
    const std::pair<int, const char*> kCases[] = { { 0, "C-1" }, { 60, "C4" }, { 69, "A4" }, { 127, "G9" }, { 61, "C#4" }, { 47, "B2" } };
    for (const auto& [note, name] : kCases)
        EXPECT_EQ (scale::noteName (note), juce::String (name)) << note;
}

TEST (Scale, ANoteInAFileNameIsItsLastTokenWithOneOctaveDigit)
{
    const std::pair<const char*, int> kCases[] = {
        { "Kick C3.wav", 48 }, { "Bass_c#1", 25 }, { "snare_Eb2-take.aif", 39 }, { "Pad A3-4", 57 },
        { "bassline", -1 }, { "E.wav", -1 }, { "C10", -1 }, { "Cb", -1 }, { "", -1 },
        { "C4", 60 }, { "Bb3", 58 }, { "F#2", 42 }, { "Fs2", 42 },
        { "A1 lead G2.wav", 43 },   // the last token wins
        { "xC3", -1 },              // a token starts the name or follows a separator
        { "D3.take.wav", 50 },      // only the last dot cuts the extension; "." separates
        { "Eb", -1 },               // a "b" without a digit is no accidental, and the octave is missing
    };
    for (const auto& [name, note] : kCases)
        EXPECT_EQ (scale::noteFromName (name), note) << name;
}
