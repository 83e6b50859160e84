#pragma once

namespace tarvo::ui::panel
{
// The event loop reads the display's events when its connection has bytes to
// read. A round trip to the display made elsewhere on the message thread (a
// focus or window state query, a repaint waiting for its image) reads the
// events that came before its answer into the client library's queue, where
// the loop is not woken for them. Called after such calls (each tick), this has
// the loop's own reader take them from the loop, at once. Message thread;
// nothing happens without a display.
void handleQueuedWindowEvents();
// Whether events are already read and not yet handled; no round trip, no read.
bool windowEventsQueued();
} // namespace tarvo::ui::panel
