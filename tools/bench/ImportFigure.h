#pragma once

namespace bench
{
// Imports packs whose samples lie 500, 1,000 and 2,000 folders deep (one entry each),
// then a pack of many entries in one such folder, into fresh folders (new) and again
// into the same ones (every entry already there), and prints the median wall and CPU
// milliseconds of the calling thread for each.
void printImportFigure();
} // namespace bench
