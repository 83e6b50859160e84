// The "song" element: what is written, and the clamps of reading it back.
#include "editing/SongDocument.h"

#include <gtest/gtest.h>

using namespace tarvo;

TEST (SongDocument, TheEmptySongIsWrittenOnlyInSongModeAndRowsOnlyWithTheirChangedFields)
{
    juce::XmlElement patterns ("patterns");
    // Outside song mode an empty song adds no element at all.
    SongDocument::write (seq::Song {}, false, patterns);
    EXPECT_EQ (patterns.getNumChildElements(), 0);

    // Song mode alone is enough to have the song written. Its single row holds only its index,
    // because its fields are still at their defaults.
    SongDocument::write (seq::Song {}, true, patterns);
    EXPECT_EQ (patterns.getChildElement (0)->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               juce::String ("<song n=\"1\" on=\"1\"><r i=\"0\"/></song>"));

    seq::Song song;
    song.count = 2;
    // The fields are pattern, repetitions, target, offset, length, tempo and mutes. One repetition
    // is the default and is left out; the 0 in the next row differs from it and must be written.
    // Mutes are written in decimal, so 0x8001 becomes 32769.
    song.rows[0] = { 3, 1, 0, 8, 0, 0, 0 };
    song.rows[1] = { -1, 0, 0, 0, 0, 0, 0x8001 };
    // A new parent is used because the first already holds a song element, which getChildElement
    // (0) would return.
    juce::XmlElement other ("patterns");
    SongDocument::write (song, false, other);
    EXPECT_EQ (other.getChildElement (0)->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               juce::String ("<song n=\"2\"><r i=\"0\" p=\"3\" of=\"8\"/><r i=\"1\" p=\"-1\" rep=\"0\" m=\"32769\"/></song>"));
}

TEST (SongDocument, ReadingClampsEachField)
{
    struct Case
    {
        const char* row;
        int pattern, repetitions, target, offset, length, tempo, mutes;
    };
    // Tempo is clamped to 20..300 only when positive; -3 becomes 0, not 20. Targets stop at 98,
    // the index of the last of 99 rows, and mutes at 65535, one bit for each of 16 tracks. The
    // lower limit for repetitions depends on the pattern: 1 for a pattern row, 0 for a jump row.
    const Case cases[] = {
        { "p=\"2\" bpm=\"5\"", 2, 1, 0, 0, 0, 20, 0 },
        { "p=\"2\" bpm=\"400\"", 2, 1, 0, 0, 0, 300, 0 },
        { "p=\"2\" bpm=\"-3\"", 2, 1, 0, 0, 0, 0, 0 },
        { "p=\"2\" rep=\"0\"", 2, 1, 0, 0, 0, 0, 0 },          // a pattern row plays at least once
        { "p=\"-1\" rep=\"0\" t=\"120\"", -1, 0, 98, 0, 0, 0, 0 }, // a jump row may loop for ever
        { "p=\"-7\"", -2, 1, 0, 0, 0, 0, 0 },                  // below END is END
        { "p=\"400\" of=\"99\" ln=\"99\" m=\"70000\"", 127, 1, 0, 63, 64, 0, 65535 },
        { "p=\"5\" rep=\"200\" m=\"-4\"", 5, 99, 0, 0, 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        // The count of 1 and the index 0 are fixed here, so the row under test is inside the song
        // and is read.
        const auto xml = juce::XmlDocument::parse (juce::String ("<patterns><song n=\"1\"><r i=\"0\" ") + c.row + "/></song></patterns>");
        const auto read = SongDocument::read (xml.get());
        const auto& r = read.song.rows[0];
        EXPECT_EQ (r.pattern, c.pattern) << c.row;
        EXPECT_EQ (r.repetitions, c.repetitions) << c.row;
        EXPECT_EQ (r.target, c.target) << c.row;
        EXPECT_EQ (r.offset, c.offset) << c.row;
        EXPECT_EQ (r.length, c.length) << c.row;
        EXPECT_EQ (r.tempo, c.tempo) << c.row;
        EXPECT_EQ (r.mutes, c.mutes) << c.row;
    }
}

TEST (SongDocument, RowCountModeAndRowIndices)
{
    struct Case
    {
        const char* song;
        int count;
        bool mode;
        int row1Pattern;
    };
    // The count is clamped to 1..99, and any nonzero "on" means song mode. Pattern -2 is what an
    // untouched row holds, so it shows that the row was skipped.
    const Case cases[] = {
        { "", 1, false, -2 },                                                        // no song: the empty song
        { "<song n=\"0\"/>", 1, false, -2 },
        { "<song n=\"500\" on=\"0\"/>", 99, false, -2 },
        { "<song n=\"2\" on=\"3\"><r i=\"1\" p=\"4\"/><r i=\"1\" p=\"6\"/></song>", 2, true, 6 }, // the later row wins
        { "<song n=\"1\"><r i=\"1\" p=\"4\"/><r p=\"4\"/></song>", 1, false, -2 },   // beyond the count, or no index
    };
    for (const auto& c : cases)
    {
        const auto xml = juce::XmlDocument::parse (juce::String ("<patterns>") + c.song + "</patterns>");
        const auto read = SongDocument::read (xml.get());
        EXPECT_EQ (read.song.count, c.count) << c.song;
        EXPECT_EQ (read.songMode, c.mode) << c.song;
        EXPECT_EQ (read.song.rows[1].pattern, c.row1Pattern) << c.song;
    }
    // A null element is accepted and gives the same one-row song as a document without one.
    EXPECT_EQ (SongDocument::read (nullptr).song.count, 1);
}
