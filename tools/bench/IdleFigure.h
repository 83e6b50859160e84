#pragma once

namespace bench
{
// Prints what an idle editor's ticks cost (on the injected clock, so without the
// window's own refresh), and what its ticks and the paints they ask cost while a
// pattern plays, each with no window and with each window left open; then runs one live instance with no editor and no audio
// on the message loop for some seconds, after a few to settle, and prints the
// CPU of all the process's threads over them as a share of a core.
void printIdleFigure (int seconds);
} // namespace bench
