#pragma once

#include "engine/SongModel.h"
#include "editing/SongPlayback.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <mutex>

namespace tarvo
{
// Edits of the song, field by field and row by row, with the song clipboard.
// Every edit installs a changed copy through SongPlayback::setSong, which
// clamps it; edits leave playback alone, except clearing and pasting, which
// stop and rewind it. Messages are short upper-case texts; rows are numbered
// from 01.
//
// Threads: message thread. Every operation holds the patterns' edit lock, which
// the state's writer and reader hold too, so a host saving or restoring on its
// own thread never meets half an edit.
class SongEditing
{
public:
    SongEditing (SongPlayback& playback, PatternBank& bank, juce::AudioProcessorValueTreeState& parameters);

    // Steps one field of a row (not the mutes); nothing when the field does not apply or delta is 0.
    void stepField (int row, seq::SongField field, int delta);
    // "ROW 03 INSERTED", "SONG FULL (99 ROWS)".
    juce::String insertRow (int row);
    // "ROW 03 REMOVED", "LAST ROW STAYS".
    juce::String removeRow (int row);
    // "TRACK 4 MUTED ON ROW 02", "TRACK 4 PLAYS ON ROW 02".
    juce::String toggleMute (int row, int track);
    // "SONG COPIED (3 ROWS)".
    juce::String copy();
    // "SONG CLEARED".
    juce::String clear();
    // "SONG PASTED (3 ROWS)", "NO SONG COPIED".
    juce::String paste();

private:
    std::lock_guard<std::recursive_mutex> hold() { return std::lock_guard<std::recursive_mutex> (bank.editLock()); }
    static juce::String rowNumber (int row);
    int clampedRow (int row) const;
    int steppedTempo (int tempo, int delta) const;
    // Stops playback, then rewinds the cursor to row 1.
    void stopAndRewind();

    SongPlayback& playback;
    PatternBank& bank;
    juce::AudioProcessorValueTreeState& parameters;
    seq::Song clipboard;
    bool copied = false;
};
} // namespace tarvo
