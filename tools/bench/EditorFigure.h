#pragma once

namespace bench
{
// Times the first editor of a fresh process and the next one, each made and
// painted offscreen, then the other theme's first paint: each figure from fresh
// child processes of this program (so caches filled by other figures do not hide
// the first editor's cost), the CPU of all their threads, medians.
void printEditorFigure();

// The child's part: prints the figures of one fresh process on one line.
void printOneProcessEditorFigures();
} // namespace bench
