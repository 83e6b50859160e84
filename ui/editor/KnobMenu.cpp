// The menu of a data knob: master-effect settings, MIDI controller learning,
// and the clearing of its step and pattern locks.
#include "ui/editor/SkinEditor.h"

namespace tarvo::ui::panel
{
namespace
{
constexpr int kMessageTicks = 45;
constexpr int kEchoLock = 20, kRoomLock = 21;
constexpr int kEchoPage = 0, kRoomPage = 1;

// Menu item ids are these values plus 1, because a JUCE menu returns 0 when it is dismissed and
// learnCc is 0. applyKnobMenu takes the value without the 1.
enum Action : int { learnCc = 0, clearStepLock, clearKnobLocks, forgetCc, learnMode, clearPatternLock, openRoom, openEcho };

juce::String letterOf (int knob) { return juce::String::charToString ((juce::juce_wchar) ('A' + knob)); }
} // namespace

// Builds the entries from the state at the moment of the call. The ECHO and ROOM entries appear
// only for a knob whose lock index matches; the clearing and forgetting entries stay listed, some
// of them disabled when there is nothing to act on.
std::vector<SkinEditor::KnobEntry> SkinEditor::knobMenuEntries (int knob) const
{
    auto& knobs = processor.getKnobs();
    const auto label = knobs.label (knob);
    const auto def = knobs.definition (knob);
    const int track = processor.getLive().selectedTrack.load();
    const juce::String trackText = ", track " + juce::String (track + 1) + ")";
    // The index is held to 0..7; a negative number means no controller is assigned, which disables
    // the forget entry.
    const int cc = processor.getMidiInput().knobCc[(size_t) juce::jlimit (0, 7, knob)].load();

    std::vector<KnobEntry> entries;
    const auto add = [&entries] (const juce::String& text, int action, bool enabled = true, const juce::String& shortcut = {}) {
        entries.push_back ({ text, action, enabled, shortcut });
    };
    if (def.lockIndex == kEchoLock)
        add ("Open ECHO settings (master delay)", openEcho);
    if (def.lockIndex == kRoomLock)
        add ("Open ROOM settings (master reverb)", openRoom);
    add ("Learn MIDI CC", learnCc);
    // Steps are counted from 0 and shown from 1, so target step 4 reads S5; without a held pad the
    // text is empty and the entry disabled.
    const juce::String held = pressState.heldPad() >= 0 ? " (" + label + ", S" + juce::String (knobs.targetStep (pressState.heldPad()) + 1) + ")" : "";
    add ("Clear lock on this step" + held, clearStepLock, pressState.heldPad() >= 0, verbShortcut (4));
    add ("Clear locks of this knob (" + label + trackText, clearKnobLocks);
    // The lock is looked up only when the definition has neither kind of id, and a negative result
    // disables the entry.
    const bool patternLockOnly = def.fullId == nullptr && def.idSuffix == nullptr;
    add ("Clear pattern lock (" + label + ", " + PatternBank::patternName (processor.getPatterns().currentIndex()) + trackText,
         clearPatternLock, patternLockOnly && knobs.patternLock (track, def.lockIndex) >= 0.0f);
    add ("Forget MIDI CC" + (cc >= 0 ? " (CC " + juce::String (cc) + ")" : juce::String()), forgetCc, cc >= 0);
    add ("MIDI learn mode (map one control after another)", learnMode);
    return entries;
}

juce::PopupMenu SkinEditor::buildKnobMenu (int knob)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&look);
    menu.addSectionHeader ("KNOB " + letterOf (knob) + "  " + processor.getKnobs().label (knob));
    for (const auto& entry : knobMenuEntries (knob))
    {
        juce::PopupMenu::Item item (entry.text);
        item.itemID = entry.action + 1;
        item.isEnabled = entry.enabled;
        item.shortcutKeyDescription = entry.shortcut;
        menu.addItem (item);
    }
    return menu;
}

void SkinEditor::openKnobMenu (int knob)
{
    // The callback captures the knob by value and is given the editor as an argument, so it holds
    // no pointer to this one.
    showMenu ({ "knob", "data" + juce::String (knob + 1), tarvo::ClipKind::none, knob }, buildKnobMenu (knob),
              juce::PopupMenu::Options(), [knob] (SkinEditor& editor, int result) {
                  if (result > 0)
                      editor.applyKnobMenu (knob, result - 1);
              });
}

// Carries out one entry and returns the message text, or an empty string for an unknown action,
// which shows nothing.
juce::String SkinEditor::applyKnobMenu (int knob, int action)
{
    auto& input = processor.getMidiInput();
    auto& learn = processor.getMidiLearn();
    const int track = processor.getLive().selectedTrack.load();
    juce::String text;
    switch (action)
    {
        case learnCc:
            input.learnArmed.exchange (-1);
            input.knobCcLearn.exchange (knob);
            text = letterOf (knob) + " : TURN A CC";
            break;
        case clearStepLock:
            // Tested again although the entry is disabled without a held pad, because the pad may
            // be let go while the menu is open.
            text = pressState.heldPad() < 0 ? juce::String ("HOLD A STEP FIRST")
                               : processor.getClipboardEditing().clearKnobLock (track, knob, processor.getKnobs().targetStep (pressState.heldPad()));
            break;
        // Here -1 takes the place of the step number, for the entry that is not tied to one step.
        case clearKnobLocks: text = processor.getClipboardEditing().clearKnobLock (track, knob, -1); break;
        case forgetCc:
            learn.setKnobCc (knob, -1);
            text = letterOf (knob) + " MIDI OFF";
            break;
        case learnMode:
            learn.setLearnMode (! learn.learnMode());
            text = learn.learnMode() ? "MIDI LEARN" : "LEARN OFF";
            break;
        case clearPatternLock:
            text = processor.getPatternEditing().clearPatternLock (track, processor.getKnobs().definition (knob).lockIndex)
                       ? "PATTERN LOCK CLEARED"
                       : "NO PATTERN LOCK";
            break;
        case openRoom:
        case openEcho:
            // Returns at once with the panel's message as it stands after the page opens, so
            // showMessage below does not overwrite it.
            openMasterFx (action == openRoom ? kRoomPage : kEchoPage);
            return panelMessage.text();
        default: return {};
    }
    showMessage (text, kMessageTicks);
    repaint();
    return text;
}
} // namespace tarvo::ui::panel
