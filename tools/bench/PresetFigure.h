#pragma once

namespace bench
{
// Times what reads the preset folder: the project window opening (the first time,
// again, and after a whole load), the preset menu, an arrow browse and the patch
// browser's PRESETS source, for an empty folder, 40 and 300 presets of about 1.5 MB
// (32 patterns full of locks), in a scratch home folder. Prints wall milliseconds:
// the first use (nothing read before) and the median of the uses after it.
void printPresetFigures();
} // namespace bench
