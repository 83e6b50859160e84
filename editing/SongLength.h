#pragma once

#include "engine/Song.h"

namespace tarvo::seq
{
// The passages a song plays until it ends, from row 1: 0 for the empty song,
// -1 for a song that never ends. A song is endless by its structure: an
// endless LOOP that brings play back to a state it was in, after passages were
// played. Repetitions and the repeated passes of bounded loops are counted in
// bulk, so the work stays small for any finite song; counts beyond the int
// range saturate.
int countPassages (const Song& song);
} // namespace tarvo::seq
