#pragma once

namespace bench
{
// The standalone app's start on a settings file with a large channel mask, and on one
// with a value of many escaped '<': the check before the framework reads the file
// (from a fresh copy), the framework's read of the file the check leaves, and the
// readers' work on its values (each XML value parsed, the audio setup's channel masks
// parsed). Each row runs in a child process of this program, stopped after a bound;
// prints wall milliseconds and MB/s for two sizes of each, so that the growth shows.
void printSettingsFigure();

// The child's part: times one row and prints its figures on one line.
void printOneSettingsRow (int row);
} // namespace bench
