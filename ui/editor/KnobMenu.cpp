// The menu of a data knob: master-effect settings, MIDI controller learning,
// and the clearing of its step and pattern locks.
#include "ui/editor/KnobMenu.h"

#include "ui/editor/PressMenu.h"

namespace tarvo::ui::panel
{
namespace
{
constexpr int kMessageTicks = 45;
constexpr int kEchoLock = 20, kRoomLock = 21;
constexpr int kEchoPage = 0, kRoomPage = 1;

enum Action : int { learnCc = 0, clearStepLock, clearKnobLocks, forgetCc, learnMode, clearPatternLock, openRoom, openEcho };

juce::String letterOf (int knob) { return juce::String::charToString ((juce::juce_wchar) ('A' + knob)); }
} // namespace

KnobMenu::KnobMenu (const Parts& processorParts, const PressState& pressState, PanelView& panelView, MenuRoad& menuRoad)
    : parts (processorParts), presses (pressState), view (panelView), road (menuRoad)
{
}

std::vector<KnobMenu::Entry> KnobMenu::entries (int knob) const
{
    auto& knobs = parts.knobs;
    const auto label = knobs.label (knob);
    const auto def = knobs.definition (knob);
    const int track = parts.live.selectedTrack.load();
    const juce::String trackText = ", track " + juce::String (track + 1) + ")";
    const int cc = parts.input.knobCc[(size_t) juce::jlimit (0, 7, knob)].load();
    const int heldPad = presses.heldPad();

    std::vector<Entry> list;
    const auto add = [&list] (const juce::String& text, int action, bool enabled = true, const juce::String& shortcut = {}) {
        list.push_back ({ text, action, enabled, shortcut });
    };
    if (def.lockIndex == kEchoLock)
        add ("Open ECHO settings (master delay)", openEcho);
    if (def.lockIndex == kRoomLock)
        add ("Open ROOM settings (master reverb)", openRoom);
    add ("Learn MIDI CC", learnCc);
    const juce::String held = heldPad >= 0 ? " (" + label + ", S" + juce::String (knobs.targetStep (heldPad) + 1) + ")" : "";
    add ("Clear lock on this step" + held, clearStepLock, heldPad >= 0, PressMenu::verbShortcut (PressMenu::clearLocks));
    add ("Clear locks of this knob (" + label + trackText, clearKnobLocks);
    const bool patternLockOnly = def.fullId == nullptr && def.idSuffix == nullptr;
    add ("Clear pattern lock (" + label + ", " + PatternBank::patternName (parts.patterns.currentIndex()) + trackText,
         clearPatternLock, patternLockOnly && knobs.patternLock (track, def.lockIndex) >= 0.0f);
    add ("Forget MIDI CC" + (cc >= 0 ? " (CC " + juce::String (cc) + ")" : juce::String()), forgetCc, cc >= 0);
    add ("MIDI learn mode (map one control after another)", learnMode);
    return list;
}

juce::PopupMenu KnobMenu::build (int knob)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&road.look());
    menu.addSectionHeader ("KNOB " + letterOf (knob) + "  " + parts.knobs.label (knob));
    for (const auto& entry : entries (knob))
    {
        juce::PopupMenu::Item item (entry.text);
        item.itemID = entry.action + 1;
        item.isEnabled = entry.enabled;
        item.shortcutKeyDescription = entry.shortcut;
        menu.addItem (item);
    }
    return menu;
}

void KnobMenu::open (int knob)
{
    road.show ({ "knob", "data" + juce::String (knob + 1), tarvo::ClipKind::none, knob }, build (knob),
               juce::PopupMenu::Options(), [this, knob] (int result) {
                   if (result > 0)
                       apply (knob, result - 1);
               });
}

juce::String KnobMenu::apply (int knob, int action)
{
    auto& input = parts.input;
    auto& learn = parts.learn;
    const int track = parts.live.selectedTrack.load();
    const int heldPad = presses.heldPad();
    juce::String text;
    switch (action)
    {
        case learnCc:
            input.learnArmed.exchange (-1);
            input.knobCcLearn.exchange (knob);
            text = letterOf (knob) + " : TURN A CC";
            break;
        case clearStepLock:
            text = heldPad < 0 ? juce::String ("HOLD A STEP FIRST")
                               : parts.clipboard.clearKnobLock (track, knob, parts.knobs.targetStep (heldPad));
            break;
        case clearKnobLocks: text = parts.clipboard.clearKnobLock (track, knob, -1); break;
        case forgetCc:
            learn.setKnobCc (knob, -1);
            text = letterOf (knob) + " MIDI OFF";
            break;
        case learnMode:
            learn.setLearnMode (! learn.learnMode());
            text = learn.learnMode() ? "MIDI LEARN" : "LEARN OFF";
            break;
        case clearPatternLock:
            text = parts.editing.clearPatternLock (track, parts.knobs.definition (knob).lockIndex) ? "PATTERN LOCK CLEARED"
                                                                                                  : "NO PATTERN LOCK";
            break;
        case openRoom:
        case openEcho:
            openMasterFx (action == openRoom ? kRoomPage : kEchoPage);
            return view.message().text();
        default: return {};
    }
    view.showMessage (text, kMessageTicks);
    view.repaintAll();
    return text;
}
} // namespace tarvo::ui::panel
