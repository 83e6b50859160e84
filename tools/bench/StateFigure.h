#pragma once

namespace bench
{
// Times the state document and the undo history on a moderate project: 128
// patterns x 16 tracks x 16 steps with 2 locks each. Prints `state save`,
// `state load`, `undo capture` and `undo` (median CPU milliseconds of the calling
// thread) and the memory that 64 captures hold; then a host's first load into a
// fresh instance beside its next load (median wall milliseconds), prepared and
// not, for a new instance's state, a state naming a preset file and that project;
// last a capture after one parameter's edit, an undo and the memory of 64 captures
// for a host's state that keeps an element of its own with 200,000 children; and the
// figures of a host's state with 10,000 to 160,000 elements under its root beside the
// same elements under one element (see WideStateFigure.h).
void printStateFigures();
} // namespace bench
