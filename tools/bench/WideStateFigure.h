#pragma once

namespace bench
{
// Times a host's state with many elements of its own, all directly under the root (after
// the instrument's own elements, or before them) beside the same elements under one
// element of the root: the host's load (its undo step included), a capture after one
// parameter's edit, an undo back to the load and a redo; then a load that appended as
// many elements again and one that removed them, undone and redone (CPU milliseconds of
// the calling thread); and one knob's turn undone and redone beside 100,000 and 400,000
// host elements under the root against the same beside one.
void printWideStateFigures();
} // namespace bench
