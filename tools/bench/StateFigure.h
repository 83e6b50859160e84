#pragma once

namespace bench
{
// Times the state document and the undo history on a moderate project: 128
// patterns x 16 tracks x 16 steps with 2 locks each. Prints `state save`,
// `state load`, `first load` (into a fresh instance, beside the next load),
// `undo capture` and `undo` (median CPU milliseconds of the calling thread)
// and the memory that 64 captures hold.
void printStateFigures();
} // namespace bench
