/*
 * Applies the mutes marked by MIDI notes, passing through MidiInput's atomics and PatternEditing.
 */
#include "editing/NoteMutes.h"

namespace tarvo
{
NoteMutes::NoteMutes (MidiInput& m, PatternEditing& e) : midi (m), editing (e) {}

void NoteMutes::setWindowOpen (bool open) noexcept { midi.muteWindowOpen.exchange (open); }

bool NoteMutes::windowOpen() const noexcept { return midi.muteWindowOpen.load(); }

void NoteMutes::service()
{
    // Taken and cleared in one step, so a track marked during the loop waits for the next tick. A
    // mask of 18 toggles tracks 1 and 4, with 4 the highest.
    const auto mask = midi.muteByNoteMask.exchange (0);
    int highest = -1;
    for (int t = 0; t < MidiInput::kTracks; ++t)
        if (((mask >> t) & 1) != 0)
        {
            editing.toggleTrackMute (t);
            highest = t;
        }
    if (highest >= 0)
        last = { highest, last.count + 1 };
}
} // namespace tarvo
