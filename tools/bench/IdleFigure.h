#pragma once

namespace bench
{
// Runs one live instance with no editor and no audio on the message loop for
// some seconds, after a few to settle, and prints the CPU of all the process's
// threads over them as a share of a core.
void printIdleFigure (int seconds);
} // namespace bench
