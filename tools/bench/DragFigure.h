#pragma once

namespace bench
{
// The heap an editor holds after its window was dragged through 50 sizes, against
// before the drag, beside one panel picture at the last size. One editor in this
// process, painted offscreen at each size.
void printDragFigure();
} // namespace bench
