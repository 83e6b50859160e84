#pragma once

namespace bench
{
// Searches a sample folder for a name it does not hold (a walk of the whole folder)
// when its folders stand 250, 500, 1,000 and 2,000 deep in one line, and when 2,000
// stand side by side, and prints the median wall and CPU milliseconds of each search.
void printSearchFigure();
} // namespace bench
