#pragma once

#include "engine/SongModel.h"

#include <juce_core/juce_core.h>

// The texts of song cells, shared by the LCD's song window and the project
// window's SONG page. No state; any thread.
namespace tarvo::ui::song
{
// n in decimal with at least two digits.
juce::String pad2 (int n);
// What a row is; a row outside the song counts as an END row.
seq::RowKind kindAt (const seq::Song& song, int row);
// The text of one field of a row: PAT "END", "LOOP", "JUMP", "HALT" or the
// pattern's name; REP "INF" (an endless LOOP) or "x04"; TARGET ">03"; OF "02";
// LN "--" or "16"; BPM "---" or "128". Empty for a field the row lacks and for MUTE.
juce::String fieldText (const seq::Song& song, int row, seq::SongField field);
} // namespace tarvo::ui::song
