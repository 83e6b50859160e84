#pragma once

namespace bench
{
// Prints what fitting a message of one long word costs: the project window's status
// line cutting it into pages and drawing one, and the LCD's message line (the main
// page's and a window's bottom line) showing it, for words of 1,000, 8,000 and 65,535
// letters, a 4,096-byte path and runs of 40,000 spaces and of spaces and tabs in turn
// between two words; texts longer than `longest` characters are left out.
// Then what the framework's own line and layout drawing cost on the longest word.
void printTextFigure (int longest);
} // namespace bench
