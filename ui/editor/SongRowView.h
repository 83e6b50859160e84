#pragma once

#include "engine/SongModel.h"
#include "ui/project/SongTexts.h"

#include <juce_core/juce_core.h>

#include <vector>

// What the song window shows of one song row: the fields its cursor visits and
// the texts of its cells. No state; any thread.
namespace tarvo::ui::song
{
// The fields of a row in cursor order: PAT of an END row; PAT, TARGET, REP of a
// LOOP row; PAT, TARGET of a JUMP or HALT row; PAT, REP, OFFSET, LENGTH, BPM,
// MUTE of a pattern row. A row outside the song has the END row's.
std::vector<seq::SongField> columns (const seq::Song& song, int row);
// The field at a cursor column, the column clamped to the row's columns.
seq::SongField fieldAt (const seq::Song& song, int row, int column);
// The column's name: "PAT", "REP", "TARGET", "OFFSET", "LENGTH", "BPM", "MUTE".
const char* columnName (seq::SongField field);
// The texts of the cells after the row number, in order ("LOOP", ">03", "INF" ...).
juce::StringArray cells (const seq::Song& song, int row);
} // namespace tarvo::ui::song
