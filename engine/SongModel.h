#pragma once

#include "engine/Song.h"

// What a song means, as plain functions on its records: row kinds, which
// fields apply, the clamps of an installed song, and the cursor's resolution
// to the pattern that plays. Any thread; no allocation.
namespace tarvo::seq
{
enum class RowKind { end, loop, halt, jump, pattern };
enum class SongField : int { pattern = 0, repetitions, target, offset, length, tempo, mutes };

constexpr int kMaxResolveMoves = 396;
constexpr int kSongMinTempo = 20, kSongMaxTempo = 300;
constexpr int kMaxSongRepetitions = 99;
constexpr int kMaxSongOffset = 63, kMaxSongLength = 64;
constexpr int kLastSongPattern = 127;

bool sameRow (const SongRow& a, const SongRow& b);
bool isEmpty (const Song& song);
RowKind kindOf (const SongRow& row, int index);
bool fieldApplies (const SongRow& row, int index, SongField field);
// A row's tempo as stored: 0 stays 0, 1..20 becomes 20, above 300 becomes 300.
int clampTempo (int bpm);
// The song with its count clamped to 1..99, its rows in use clamped, the others default.
Song clampedSong (const Song& song);

// The cursor on a row, with no loop open.
void resetPlayer (SongPlayer& player, int row);

// The pattern the cursor's row plays, moving over control rows (at most 396
// moves), or -1 when the song ended or halted there.
int resolve (const Song& song, SongPlayer& player);

// What one row does with the cursor standing on it (`row` = index).
enum class Resolution { settled, ended, moved };
// Settles on a pattern row (pattern out), ends the song (END, HALT, a row
// outside the song) or moves the cursor over a control row.
Resolution resolveStep (const Song& song, SongPlayer& player, int& pattern);

// One passage forward: the next repetition, else the next row.
void forward (SongPlayer& player);
} // namespace tarvo::seq
