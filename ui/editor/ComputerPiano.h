#pragma once

#include "editing/ComputerKeys.h"
#include "engine/LiveRequests.h"
#include "ui/editor/KeyReads.h"
#include "ui/editor/PanelView.h"

#include <cstdint>

namespace tarvo::ui::panel
{
// The computer-keyboard piano of key mode: 17 keys from middle C and two
// octave keys. Each read queues the notes of the keys newly down for the audio
// side and keeps which keys are held and the last note played, which a step
// pad's release reads to set its pitch. A key that goes down as part of a
// shortcut plays nothing until it is let go. Message thread.
class ComputerPiano
{
public:
    ComputerPiano (LiveRequests& live, PanelView& view);

    // Reads the piano and octave keys; true when a note or the octave changed.
    // With `shortcut` the keys newly down are only marked as taken.
    bool serve (const KeyDown& keyDown, bool shortcut);
    // The piano keys down, bit per key.
    std::uint32_t keysHeld() const noexcept { return heldKeys; }
    // The last note played, -1 once no piano key is held.
    int lastNote() const noexcept { return lastPlayed; }
    // Forgets the held keys: key mode toggled or the held inputs let go.
    void releaseKeys() noexcept { heldKeys = 0; }

private:
    bool stepOctave (const KeyDown& keyDown, bool shortcut);

    LiveRequests& live;
    PanelView& view;
    int octave = 0; // -2..2
    bool octaveDownSeen = false, octaveUpSeen = false;
    std::uint32_t heldKeys = 0;
    std::uint32_t shortcutKeys = 0; // piano keys that went down with a shortcut, bit per key
    int lastPlayed = -1;
};
} // namespace tarvo::ui::panel
