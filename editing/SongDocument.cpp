/*
 * Turns a song into a "song" element with one "r" child per row, and back. Writing goes through
 * the kFields table and leaves out values equal to a default row's; reading goes through
 * readRow(), which fills the gaps with the same defaults. A new row field therefore needs an entry
 * in the table and a line in readRow().
 */
#include "editing/SongDocument.h"

#include "editing/DocumentValues.h"
#include "editing/XmlChildren.h"

namespace tarvo::SongDocument
{
namespace
{
using document::clampedInt;
using document::intAttribute;

// The row attributes written when they differ from the default row.
struct Field
{
    const char* name;
    int (*get) (const seq::SongRow&);
};

// sameRow() relies on this table too, so a field missing here would be neither written nor noticed
// by isEmpty().
const Field kFields[] = {
    { "p", [] (const seq::SongRow& r) { return (int) r.pattern; } },
    { "rep", [] (const seq::SongRow& r) { return (int) r.repetitions; } },
    { "t", [] (const seq::SongRow& r) { return (int) r.target; } },
    { "of", [] (const seq::SongRow& r) { return (int) r.offset; } },
    { "ln", [] (const seq::SongRow& r) { return (int) r.length; } },
    { "bpm", [] (const seq::SongRow& r) { return (int) r.tempo; } },
    { "m", [] (const seq::SongRow& r) { return (int) r.mutes; } },
};

bool sameRow (const seq::SongRow& a, const seq::SongRow& b)
{
    for (const auto& f : kFields)
        if (f.get (a) != f.get (b))
            return false;
    return true;
}

// 0 is kept apart from the range instead of being raised to its low end: -3 and 0 give 0, 5 gives
// 20, 400 gives 300.
int readTempo (const juce::XmlElement& e)
{
    const int bpm = intAttribute (e, "bpm", 0);
    return bpm <= 0 ? 0 : std::clamp (bpm, 20, 300);
}

seq::SongRow readRow (const juce::XmlElement& e)
{
    seq::SongRow row;
    // Read first, because the pattern decides the lowest repetition count: "rep" 0 stays 0 on a
    // jump row and becomes 1 on others. The clamps also keep the values within the narrow field
    // types.
    row.pattern = (int16_t) clampedInt (e, "p", -2, -2, 127);
    const bool jump = row.pattern == -1;
    row.repetitions = (uint8_t) clampedInt (e, "rep", 1, jump ? 0 : 1, 99);
    row.target = (uint8_t) clampedInt (e, "t", 0, 0, 98);
    row.offset = (uint8_t) clampedInt (e, "of", 0, 0, 63);
    row.length = (uint8_t) clampedInt (e, "ln", 0, 0, 64);
    row.tempo = (uint16_t) readTempo (e);
    row.mutes = (uint16_t) clampedInt (e, "m", 0, 0, 65535);
    return row;
}
} // namespace

bool isEmpty (const seq::Song& song)
{
    return song.count <= 1 && sameRow (song.rows[0], seq::SongRow {});
}

void write (const seq::Song& song, bool songMode, juce::XmlElement& patterns)
{
    if (isEmpty (song) && ! songMode)
        return;
    ChildAppender last (patterns);
    auto& element = last.add ("song");
    // The bound keeps the loop inside the fixed row array and writes at least one row.
    const int count = std::clamp ((int) song.count, 1, seq::kSongRows);
    element.setAttribute ("n", count);
    if (songMode)
        element.setAttribute ("on", 1);
    const seq::SongRow defaults;
    ChildAppender rows (element);
    for (int i = 0; i < count; ++i)
    {
        auto& row = rows.add ("r");
        // The index is written for each row, even a default one, since read() places rows by it
        // and not by their order. A row with pattern 5 and otherwise default values carries just
        // "i" and "p".
        row.setAttribute ("i", i);
        for (const auto& f : kFields)
            if (const int v = f.get (song.rows[i]); v != f.get (defaults))
                row.setAttribute (f.name, v);
    }
}

Read read (const juce::XmlElement* patterns)
{
    Read result;
    const auto* element = patterns != nullptr ? patterns->getChildByName ("song") : nullptr;
    if (element == nullptr)
        return result;
    // Set before the rows are read, because it bounds their indices.
    result.song.count = clampedInt (*element, "n", 1, 1, seq::kSongRows);
    result.songMode = intAttribute (*element, "on", 0) != 0;
    for (const auto* child : element->getChildIterator())
        if (const int i = intAttribute (*child, "i", -1); i >= 0 && i < result.song.count)
            result.song.rows[i] = readRow (*child);
    return result;
}
} // namespace tarvo::SongDocument
