/*
 * Edits work on a copy: a method takes the lock, copies the song from playback, changes the copy
 * and installs it with setSong(). Checks that fail return before the install, leaving the song as
 * it was. Inserting and removing rows also renumber the targets of jump rows, so that these keep
 * pointing at the rows they meant. Row arguments outside the song are pulled to the nearest row.
 */
#include "editing/SongEditing.h"

#include "machines/ParamIds.h"

#include <algorithm>

namespace tarvo
{
namespace
{

template <typename Field>
void stepClamped (Field& field, int delta, int low, int high)
{
    // The sum is made in int, so an unsigned field at 0 stepped by -1 is clamped to the low bound
    // instead of wrapping to a large value.
    field = (Field) std::clamp ((int) field + delta, low, high);
}

juce::String rowsText (int count)
{
    return "(" + juce::String (count) + " ROWS)";
}
} // namespace

SongEditing::SongEditing (SongPlayback& s, PatternBank& b, juce::AudioProcessorValueTreeState& p)
    : playback (s), bank (b), parameters (p)
{
}

juce::String SongEditing::rowNumber (int row)
{
    return juce::String (row + 1).paddedLeft ('0', 2);
}

int SongEditing::clampedRow (int row) const
{
    // Needs a song of at least one row, or the upper bound would fall below the lower.
    return std::clamp (row, 0, playback.song().count - 1);
}

// 0 is a row without a tempo of its own. Stepping below the minimum leads to 0, and stepping up
// from 0 starts at the current tempo whatever the size of delta: with the parameter at 120.4, a
// step of +1 gives 120, not 121.
int SongEditing::steppedTempo (int tempo, int delta) const
{
    if (tempo != 0)
        return tempo + delta < seq::kSongMinTempo ? 0 : std::min (tempo + delta, seq::kSongMaxTempo);
    if (delta < 0)
        return 0;
    const auto* bpm = parameters.getRawParameterValue (ParamIds::seqBpm);
    return std::clamp (bpm != nullptr ? juce::roundToInt (bpm->load()) : seq::kSongMinTempo, seq::kSongMinTempo, seq::kSongMaxTempo);
}

void SongEditing::stepField (int row, seq::SongField field, int delta)
{
    const auto guard = hold();
    using F = seq::SongField;
    const int i = clampedRow (row);
    auto song = playback.song();
    auto& r = song.rows[i];
    // Mutes are a bit set, changed by toggleMute() and not by steps.
    if (delta == 0 || field == F::mutes || ! seq::fieldApplies (r, i, field))
        return;
    switch (field)
    {
        case F::pattern: stepClamped (r.pattern, delta, seq::kSongEnd, seq::kLastSongPattern); break;
        case F::repetitions: stepClamped (r.repetitions, delta, r.pattern == seq::kSongJump ? 0 : 1, seq::kMaxSongRepetitions); break;
        case F::target: stepClamped (r.target, delta, 0, song.count - 1); break;
        case F::offset: stepClamped (r.offset, delta, 0, seq::kMaxSongOffset); break;
        case F::length: stepClamped (r.length, delta, 0, seq::kMaxSongLength); break;
        case F::tempo: r.tempo = (uint16_t) steppedTempo (r.tempo, delta); break;
        case F::mutes: break;
    }
    playback.setSong (song);
}

juce::String SongEditing::insertRow (int row)
{
    const auto guard = hold();
    auto song = playback.song();
    if (song.count >= seq::kSongRows)
        return "SONG FULL (99 ROWS)";
    const int b = clampedRow (row);
    // The new row is a copy of the one it pushes down: A B C with an insert at B becomes A B B C.
    // On an end row it becomes a row for the current pattern instead, and the end stays behind it.
    seq::SongRow added = song.rows[b];
    if (seq::kindOf (added, b) == seq::RowKind::end)
    {
        added = {};
        added.pattern = (int16_t) bank.currentIndex();
    }
    // Copied from the back because the ranges overlap; the full-song check above guarantees the
    // extra slot.
    std::copy_backward (song.rows + b, song.rows + song.count, song.rows + song.count + 1);
    song.rows[b] = added;
    ++song.count;
    // Jumps to the insert position or later follow their row down: after an insert at index 2,
    // target 4 becomes 5 and target 1 stays.
    for (int i = 0; i < song.count; ++i)
        if (auto& r = song.rows[i]; i != b && r.pattern == seq::kSongJump && r.target >= b)
            r.target = (uint8_t) std::min (r.target + 1, song.count - 1);
    playback.setSong (song);
    return "ROW " + rowNumber (b) + " INSERTED";
}

juce::String SongEditing::removeRow (int row)
{
    const auto guard = hold();
    auto song = playback.song();
    if (song.count <= 1)
        return "LAST ROW STAYS";
    const int b = clampedRow (row);
    std::copy (song.rows + b + 1, song.rows + song.count, song.rows + b);
    // The count drops first, so the index names the slot just vacated, which goes back to a
    // default row.
    song.rows[--song.count] = {};
    for (int i = 0; i < song.count; ++i)
    {
        auto& r = song.rows[i];
        // A target equal to the removed index stays and now names the row that moved up. If the
        // last of four rows goes, target 3 has no such row and the bound below makes it 2.
        if (r.pattern == seq::kSongJump && r.target > b)
            --r.target;
        r.target = (uint8_t) std::min<int> (r.target, song.count - 1);
    }
    playback.setSong (song);
    return "ROW " + rowNumber (b) + " REMOVED";
}

juce::String SongEditing::toggleMute (int row, int track)
{
    const auto guard = hold();
    const int i = clampedRow (row);
    auto song = playback.song();
    auto& r = song.rows[i];
    if (track < 0 || track >= seq::kTracks || seq::kindOf (r, i) != seq::RowKind::pattern)
        return {};
    // Flips one bit: track 3 toggles the value 8 and is shown as "TRACK 4". The message reads the
    // copy after the flip, so it tells the new state.
    r.mutes ^= (uint16_t) (1u << track);
    playback.setSong (song);
    const bool muted = ((r.mutes >> track) & 1u) != 0;
    return "TRACK " + juce::String (track + 1) + (muted ? " MUTED ON ROW " : " PLAYS ON ROW ") + rowNumber (i);
}

juce::String SongEditing::copy()
{
    const auto guard = hold();
    clipboard = playback.song();
    // Tells a copied song from the default one the clipboard starts with, so copying an empty song
    // still allows a paste.
    copied = true;
    return "SONG COPIED " + rowsText (clipboard.count);
}

void SongEditing::stopAndRewind()
{
    // Both calls are needed: the first stops play, the second rewinds the cursor.
    playback.stop();
    playback.stop();
}

juce::String SongEditing::clear()
{
    const auto guard = hold();
    // Play is stopped and rewound before the song is swapped, so the cursor is not left on a row
    // the new song may lack.
    stopAndRewind();
    playback.setSong (seq::Song {});
    return "SONG CLEARED";
}

juce::String SongEditing::paste()
{
    const auto guard = hold();
    // Checked before the stop, so a paste with nothing copied does not interrupt play.
    if (! copied)
        return "NO SONG COPIED";
    stopAndRewind();
    playback.setSong (clipboard);
    // The count is read back from playback because setSong() may have clamped the song.
    return "SONG PASTED " + rowsText (playback.song().count);
}
} // namespace tarvo
