// The pad keys: track selection, and the mutes of the mute window.
#include "ui/editor/PadKeys.h"

#include "editing/ComputerKeys.h"
#include "ui/editor/PanelControls.h"

namespace tarvo::ui::panel
{
namespace
{
constexpr int kMuteMessageTicks = 45;
} // namespace

PadKeys::PadKeys (Parts p, PanelView& v) : parts (p), view (v) {}

bool PadKeys::serve (const KeyDown& keyDown, bool muteWindow, bool shortcut)
{
    return muteWindow ? muteByPadKeys (keyDown, shortcut) : selectByPadKeys (keyDown, shortcut);
}

// Reads the pad keys: records their states in `seen` and returns the keys
// newly down, bit per track; none while a shortcut is held.
std::uint32_t PadKeys::padKeysNewlyDown (const KeyDown& keyDown, bool shortcut, std::uint32_t& seen)
{
    std::uint32_t fresh = 0;
    for (int t = 0; t < MidiLearn::kTracks; ++t)
    {
        const int code = parts.learn.padKey (t);
        if (code == 0)
            continue;
        const bool down = keyDownInAnyCase (code, keyDown);
        const auto bit = 1u << t;
        if (down && ! shortcut && (seen & bit) == 0)
            fresh |= bit;
        seen = down ? (seen | bit) : (seen & ~bit);
    }
    return fresh;
}

// In the mute window a pad key newly down toggles its track's mute.
bool PadKeys::muteByPadKeys (const KeyDown& keyDown, bool shortcut)
{
    const auto fresh = padKeysNewlyDown (keyDown, shortcut, muteKeysSeen);
    for (int t = 0; t < MidiLearn::kTracks; ++t)
        if ((fresh & (1u << t)) != 0)
        {
            parts.editing.toggleTrackMute (t);
            showTrackMute (t);
        }
    if (fresh == 0)
        return false;
    view.repaintPanel();
    return true;
}

void PadKeys::showTrackMute (int track)
{
    view.showMessage (juce::String (kTracks[(size_t) track].name) + (trackMuted (track) ? " MUTED" : " ON"),
                      kMuteMessageTicks);
}

// The first pad key newly down selects its track; the selected track's key sounds it.
bool PadKeys::selectByPadKeys (const KeyDown& keyDown, bool shortcut)
{
    const auto fresh = padKeysNewlyDown (keyDown, shortcut, padKeysSeen);
    if (fresh == 0)
        return false;
    int chosen = 0;
    while ((fresh & (1u << chosen)) == 0)
        ++chosen;
    if (parts.live.selectedTrack.exchange (chosen) == chosen)
        parts.live.requestTrigger (chosen, LiveRequests::Source::editor);
    view.repaintPanel();
    return true;
}
} // namespace tarvo::ui::panel
