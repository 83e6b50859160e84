#pragma once

#include "editing/Clipboard.h"
#include "editing/ClipboardEditing.h"
#include "editing/KnobPages.h"
#include "editing/MidiLearn.h"
#include "editing/PanelState.h"
#include "editing/PatternEditing.h"
#include "editing/PitchEditing.h"
#include "engine/LiveRequests.h"
#include "engine/MachineChoice.h"
#include "engine/MidiInput.h"
#include "engine/PatternBank.h"
#include "ui/editor/ControlMenus.h"
#include "ui/editor/MenuRoad.h"
#include "ui/editor/PageMenu.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/PressState.h"
#include "ui/editor/TrackSampleChooser.h"

#include <functional>
#include <vector>

namespace tarvo::ui::panel
{
// The press menu of a clipboard target: the target's own section (track, step
// or page of 16 steps), then copy, paste, duplicate, clear and clear locks;
// with the MIDI and key sections of the control it was opened on. Also the
// machine menu of a track, whose choice is the track's. Message thread.
class PressMenu
{
public:
    // The processor's parts the menu reads and edits.
    struct Parts
    {
        PatternBank& patterns;
        LiveRequests& live;
        PanelState& panel;
        Clipboard& clipboard;
        ClipboardEditing& clipboardEditing;
        KnobPages& knobs;
        MachineChoice& machines;
        MidiInput& input;
        MidiLearn& learn;
        PatternEditing& editing;
        PitchEditing& pitch;
    };
    // The menus and the chooser the press menu reaches.
    struct Sections
    {
        ControlMenus& controls;
        PageMenu& page;
        TrackSampleChooser& samples;
    };

    enum Verb : int { header = -1, copy = 0, paste = 1, clear = 2, duplicate = 3, clearLocks = 4 };
    struct Entry
    {
        juce::String text;
        bool enabled = true;
        tarvo::ClipKind kind = tarvo::ClipKind::none;
        int index = 0;
        int verb = header; // a Verb
    };
    using Entries = std::vector<Entry>;
    // Ids of the items that share ids with no other menu.
    static constexpr int kMuteTrackId = 440, kLearnPadNoteId = 450;

    PressMenu (const Parts& parts, const Sections& sections, const PressState& presses, PanelView& view, MenuRoad& road);

    // Whether a track is muted.
    void setTrackMuted (std::function<bool (int track)> muted) { trackMuted = std::move (muted); }
    // Opens the menu of a target; controlId, when given, adds that control's MIDI and key sections.
    void open (tarvo::ClipKind kind, int index, juce::Point<int> screenPoint, const juce::String& controlId);
    // Opens the machine menu of a track.
    void openMachineMenu (int track, juce::Point<int> screenPoint);
    Entries entries (tarvo::ClipKind kind, int index) const;
    juce::PopupMenu build (tarvo::ClipKind kind, int index, const Entries& entries);
    void apply (int result, tarvo::ClipKind kind, int index, const Entries& entries);
    // The shortcut a verb's item shows.
    static juce::String verbShortcut (int verb);

private:
    void addTrackSection (juce::PopupMenu& menu, int track);
    juce::String applyTrackItem (int result, int track);
    juce::String applyStepItem (int result, int step);

    Parts parts;
    Sections sections;
    const PressState& presses;
    PanelView& view;
    MenuRoad& road;
    std::function<bool (int)> trackMuted;
};
} // namespace tarvo::ui::panel
