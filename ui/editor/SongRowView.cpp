/*
 * Turns a song row into the fields a cursor can visit and the texts drawn for them. The row's kind
 * picks the list of fields, and both the cursor lookup and the cell texts go through that list, so
 * a column number means the same field in each.
 */
#include "ui/editor/SongRowView.h"

#include <algorithm>
#include <cstdint>

namespace tarvo::ui::song
{
namespace
{
using F = seq::SongField;

// columnName indexes this by the field's numeric value, so the order must follow the SongField
// enumeration.
constexpr const char* kColumnNames[] = { "PAT", "REP", "TARGET", "OFFSET", "LENGTH", "BPM", "MUTE" };

int bitsSet (std::uint16_t mask)
{
    int n = 0;
    // Each pass clears the lowest set bit, so the loop runs once per muted track: 6 becomes 4,
    // then 0, and n is 2.
    for (; mask != 0; mask &= (std::uint16_t) (mask - 1))
        ++n;
    return n;
}

// A cell as the window writes it: the offset after "+", the length after "L", the mutes counted.
juce::String windowText (const seq::Song& song, int row, F field)
{
    switch (field)
    {
        case F::offset: return "+" + fieldText (song, row, field);
        case F::length: return "L" + fieldText (song, row, field);
        case F::mutes:
        {
            const auto mutes = song.rows[row].mutes;
            return mutes == 0 ? juce::String ("--") : "M" + juce::String (bitsSet (mutes));
        }
        case F::pattern:
        case F::repetitions:
        case F::target:
        case F::tempo: break;
    }
    return fieldText (song, row, field);
}
} // namespace

std::vector<seq::SongField> columns (const seq::Song& song, int row)
{
    switch (kindAt (song, row))
    {
        case seq::RowKind::end: return { F::pattern };
        case seq::RowKind::loop: return { F::pattern, F::target, F::repetitions };
        case seq::RowKind::halt:
        case seq::RowKind::jump: return { F::pattern, F::target };
        case seq::RowKind::pattern: break;
    }
    return { F::pattern, F::repetitions, F::offset, F::length, F::tempo, F::mutes };
}

seq::SongField fieldAt (const seq::Song& song, int row, int column)
{
    const auto list = columns (song, row);
    // Each list has at least one field, which keeps the clamp's upper bound from falling below 0.
    // Column 4 on a JUMP row gives its last field, the target.
    return list[(size_t) std::clamp (column, 0, (int) list.size() - 1)];
}

const char* columnName (seq::SongField field)
{
    return kColumnNames[std::clamp ((int) field, 0, (int) std::size (kColumnNames) - 1)];
}

juce::StringArray cells (const seq::Song& song, int row)
{
    juce::StringArray out;
    // One text per column, in the same order, so text k belongs to column k.
    for (const auto field : columns (song, row))
        out.add (windowText (song, row, field));
    return out;
}
} // namespace tarvo::ui::song
