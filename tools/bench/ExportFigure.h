#pragma once

namespace bench
{
// Exports a 16-track song offline, on this thread, into a temporary folder and
// prints audio seconds per CPU second (construction, state load and file included).
void printExportFigure();
} // namespace bench
