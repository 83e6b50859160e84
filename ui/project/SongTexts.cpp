/*
 * Turns the cells of a song's rows into short texts. fieldText() first has kindAt() tell what the
 * row is; that kind picks a pattern's name or a fixed word for PAT, and decides whether the other
 * fields have a text at all.
 */
#include "ui/project/SongTexts.h"

#include "engine/PatternBank.h"

namespace tarvo::ui::song
{
namespace
{
using F = seq::SongField;

// The PAT text of a row that plays no pattern.
const char* kindName (seq::RowKind kind)
{
    switch (kind)
    {
        case seq::RowKind::loop: return "LOOP";
        case seq::RowKind::jump: return "JUMP";
        case seq::RowKind::halt: return "HALT";
        case seq::RowKind::end:
        case seq::RowKind::pattern: break;
    }
    return "END";
}
} // namespace

juce::String pad2 (int n) { return juce::String (n).paddedLeft ('0', 2); }

seq::RowKind kindAt (const seq::Song& song, int row)
{
    // Checked before the row is read, so callers may pass any row number.
    if (row < 0 || row >= song.count)
        return seq::RowKind::end;
    return seq::kindOf (song.rows[row], row);
}

juce::String fieldText (const seq::Song& song, int row, seq::SongField field)
{
    const auto kind = kindAt (song, row);
    if (field == F::pattern)
        return kind == seq::RowKind::pattern ? PatternBank::patternName (song.rows[row].pattern)
                                             : juce::String (kindName (kind));
    // The END test must stay first: it also catches rows outside the song, and so keeps song.rows
    // from being read out of range.
    if (kind == seq::RowKind::end || field == F::mutes || ! seq::fieldApplies (song.rows[row], row, field))
        return {};
    const auto& r = song.rows[row];
    switch (field)
    {
        case F::repetitions:
            // Zero means endless on a LOOP row alone; elsewhere it reads "x00".
            return kind == seq::RowKind::loop && r.repetitions == 0 ? juce::String ("INF") : "x" + pad2 (r.repetitions);
        // Targets count from 0, so 2 reads ">03".
        case F::target: return ">" + pad2 (r.target + 1);
        case F::offset: return pad2 (r.offset);
        case F::length: return r.length == 0 ? juce::String ("--") : pad2 (r.length);
        case F::tempo: return r.tempo == 0 ? juce::String ("---") : juce::String (r.tempo);
        case F::pattern:
        case F::mutes: break;
    }
    return {};
}
} // namespace tarvo::ui::song
