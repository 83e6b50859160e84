#pragma once

#include "editing/Clipboard.h"
#include "editing/ClipboardEditing.h"
#include "editing/PanelState.h"
#include "editing/Randomiser.h"
#include "editing/SongPlayback.h"
#include "editing/Transport.h"
#include "engine/LiveRequests.h"
#include "engine/PatternBank.h"
#include "engine/Sequencer.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/PressState.h"
#include "ui/editor/WindowState.h"

#include <functional>

namespace tarvo::ui::panel
{
// The transport, pattern, bank and step-mode buttons, each with and without
// FUNCTION: PLAY, STOP and REC (or the clipboard), the pattern keys and the
// bank arming, BAR, MUTE, ACCENT, SWING, SLIDE, BANK, the random buttons,
// FILL and SOLO. Message thread.
class PatternButtons
{
public:
    // What the buttons ask of the editor: back to the step view, and the pads of an active selection.
    struct Links
    {
        std::function<void()> backToSteps;
        std::function<int()> selectedPadCount;
    };

    PatternButtons (Transport& transport, LiveRequests& live, seq::Sequencer& sequencer, PanelState& panel,
                    PatternBank& bank, ClipboardEditing& clipboard, SongPlayback& song, Randomiser& random,
                    PressState& presses, WindowState& windows, PanelView& view);
    void setLinks (Links l) { links = std::move (l); }

    // The press of a button of this table; false when the id is none of them.
    bool press (const juce::String& id);
    // A pattern key "patA".."patH": arms its bank's picking, or disarms it.
    void patternKey (const juce::String& id);

private:
    void armBankPattern (int k);
    void armBank (int bank, int ticks);
    // The clipboard target of FUNCTION + REC, PLAY and STOP.
    ClipKind clipKind() const;
    int clipTarget() const;

    void playButton (const juce::String& id);
    void stopButton (const juce::String& id);
    void recButton (const juce::String& id);
    void barButton (const juce::String& id);
    void muteButton (const juce::String& id);
    void stepModeButton (const juce::String& id);
    void bankButton (const juce::String& id);
    void randomButton (const juce::String& id);
    void fillButton (const juce::String& id);
    void soloButton (const juce::String& id);

    Transport& transport;
    LiveRequests& live;
    seq::Sequencer& sequencer;
    PanelState& panel;
    PatternBank& bank;
    ClipboardEditing& clipboard;
    SongPlayback& song;
    Randomiser& random;
    PressState& presses;
    WindowState& windows;
    PanelView& view;
    Links links;
};
} // namespace tarvo::ui::panel
