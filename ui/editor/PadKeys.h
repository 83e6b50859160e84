#pragma once

#include "editing/MidiLearn.h"
#include "editing/PatternEditing.h"
#include "engine/LiveRequests.h"
#include "ui/editor/KeyReads.h"
#include "ui/editor/PanelView.h"

#include <cstdint>
#include <functional>

namespace tarvo::ui::panel
{
// The learned pad keys outside key mode: the first pad key newly down selects
// its track and the selected track's key sounds it; in the mute window a pad
// key newly down toggles its track's mute. A key that goes down as part of a
// shortcut does neither. Message thread.
class PadKeys
{
public:
    struct Parts
    {
        MidiLearn& learn;
        LiveRequests& live;
        PatternEditing& editing;
    };
    // Whether a track is muted now.
    using TrackMuted = std::function<bool (int track)>;

    PadKeys (Parts parts, PanelView& view);
    void setTrackMuted (TrackMuted muted) { trackMuted = std::move (muted); }

    // Reads the pad keys: mutes with the mute window open, else selects; true
    // when something changed. With `shortcut` the keys newly down only count as seen.
    bool serve (const KeyDown& keyDown, bool muteWindow, bool shortcut);

private:
    std::uint32_t padKeysNewlyDown (const KeyDown& keyDown, bool shortcut, std::uint32_t& seen);
    bool muteByPadKeys (const KeyDown& keyDown, bool shortcut);
    bool selectByPadKeys (const KeyDown& keyDown, bool shortcut);
    void showTrackMute (int track);

    Parts parts;
    PanelView& view;
    TrackMuted trackMuted;
    std::uint32_t padKeysSeen = 0, muteKeysSeen = 0; // bit per track
};
} // namespace tarvo::ui::panel
