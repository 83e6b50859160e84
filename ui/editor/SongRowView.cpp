#include "ui/editor/SongRowView.h"

#include "engine/PatternBank.h"

#include <algorithm>
#include <cstdint>

namespace tarvo::ui::song
{
namespace
{
using F = seq::SongField;

constexpr const char* kColumnNames[] = { "PAT", "REP", "TARGET", "OFFSET", "LENGTH", "BPM", "MUTE" };

int bitsSet (std::uint16_t mask)
{
    int n = 0;
    for (; mask != 0; mask &= (std::uint16_t) (mask - 1))
        ++n;
    return n;
}

seq::RowKind kindAt (const seq::Song& song, int row)
{
    if (row < 0 || row >= song.count)
        return seq::RowKind::end;
    return seq::kindOf (song.rows[row], row);
}
} // namespace

juce::String pad2 (int n) { return juce::String (n).paddedLeft ('0', 2); }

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
    return list[(size_t) std::clamp (column, 0, (int) list.size() - 1)];
}

const char* columnName (seq::SongField field)
{
    return kColumnNames[std::clamp ((int) field, 0, (int) std::size (kColumnNames) - 1)];
}

juce::StringArray cells (const seq::Song& song, int row)
{
    const auto kind = kindAt (song, row);
    if (kind == seq::RowKind::end)
        return { "END" };
    const auto& r = song.rows[row];
    const juce::String target = ">" + pad2 (r.target + 1);
    switch (kind)
    {
        case seq::RowKind::loop:
            return { "LOOP", target, r.repetitions == 0 ? juce::String ("INF") : "x" + pad2 (r.repetitions) };
        case seq::RowKind::jump: return { "JUMP", target };
        case seq::RowKind::halt: return { "HALT", target };
        case seq::RowKind::end:
        case seq::RowKind::pattern: break;
    }
    return { PatternBank::patternName (r.pattern),
             "x" + pad2 (r.repetitions),
             "+" + pad2 (r.offset),
             r.length == 0 ? juce::String ("L--") : "L" + pad2 (r.length),
             r.tempo == 0 ? juce::String ("---") : juce::String (r.tempo),
             r.mutes == 0 ? juce::String ("--") : "M" + juce::String (bitsSet (r.mutes)) };
}
} // namespace tarvo::ui::song
