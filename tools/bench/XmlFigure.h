#pragma once

namespace bench
{
// Reads 8 MB of elements with 256 attributes each (distinct names, then one name
// repeated) with the project's XML reader and with the framework's parser, and prints
// the median CPU milliseconds of each.
void printXmlFigure();
} // namespace bench
