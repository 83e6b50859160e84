#pragma once

namespace bench
{
// Times what the preset menu, an arrow browse and the patch browser read of the
// preset folder, for an empty folder and for 40 presets of about 1.5 MB (32
// patterns full of locks), in a scratch home folder. Prints wall milliseconds:
// the first use (nothing read before) and the median of the uses after it.
void printPresetFigures();
} // namespace bench
