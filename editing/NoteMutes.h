#pragma once

#include "editing/PatternEditing.h"
#include "engine/MidiInput.h"

namespace tarvo
{
// Mutes played from MIDI notes while the panel's mute window is open: the
// panel says when the window opens and closes, the audio thread marks the
// tracks whose pad notes arrive, and the tick toggles their mutes, whether or
// not an editor shows them. The panel names the last toggle from toggles().
//
// Threads: message thread (the audio thread reads the window's flag and marks
// the tracks through MidiInput's atomics).
class NoteMutes
{
public:
    // The tracks the last tick toggled: the highest one, and a count that
    // grows by one at each tick that toggled any.
    struct Toggles
    {
        int highest = -1;
        int count = 0;
    };

    NoteMutes (MidiInput& midi, PatternEditing& editing);

    // The mute window opened or closed (a press, or its editor going away).
    void setWindowOpen (bool open) noexcept;
    bool windowOpen() const noexcept;

    // The tick: toggles the mute of every track marked since the last one, in ascending order.
    void service();
    Toggles toggles() const noexcept { return last; }

private:
    MidiInput& midi;
    PatternEditing& editing;
    Toggles last;
};
} // namespace tarvo
