#pragma once

namespace bench
{
// Reads hostile audio files of a few KB (chunks claiming far more entries than they
// hold) with the sample reader and prints the worst and mean time per file.
void printSampleFigure();
} // namespace bench
