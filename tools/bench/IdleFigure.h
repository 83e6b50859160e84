#pragma once

namespace bench
{
// Prints what an idle editor's ticks cost (on the injected clock, so without the
// window's own refresh), then runs one live instance with no editor and no audio
// on the message loop for some seconds, after a few to settle, and prints the
// CPU of all the process's threads over them as a share of a core.
void printIdleFigure (int seconds);
} // namespace bench
