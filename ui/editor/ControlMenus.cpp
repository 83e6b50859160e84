// The MIDI menu of a control, with its learned key, and the KEY button's key list.
#include "ui/editor/ControlMenus.h"

#include "editing/KeyNames.h"
#include "machines/Scale.h"
#include "ui/bar/MidiMenu.h"
#include "ui/editor/CommandLabels.h"
#include "ui/editor/PanelControls.h"
#include "ui/editor/TrackMenu.h"

namespace tarvo::ui::panel
{
namespace
{
constexpr int kMessageTicks = 45, kKeyLearnTicks = 120;
// These ids and the two bases below share one number space with the MidiMenu items, because
// openMidiMenu tells a choice by its number alone. Keep them clear of the range MidiMenu::kLearn
// to kLearnMode.
constexpr int kLearnKey = 795, kForgetKey = 796, kKeyTonic = 797;
// A list item's id is its base plus its index: pitch class 3 is 763, and the twelve keys fill 760
// to 771. applyKeyScale is not told which list was open, so more than 20 scales would run into the
// key ids.
constexpr int kScaleBase = 740, kKeyBase = 760, kKeys = 12;
} // namespace

ControlMenus::ControlMenus (MidiLearn& midiLearn, LiveRequests& liveRequests, PatternBank& bank, PatternEditing& patternEditing,
                            PitchEditing& pitchEditing, PanelView& panelView, MenuRoad& menuRoad)
    : learn (midiLearn), live (liveRequests), patterns (bank), editing (patternEditing), pitch (pitchEditing), view (panelView),
      road (menuRoad)
{
}

juce::PopupMenu ControlMenus::buildMidiMenu (const juce::String& id)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&road.look());
    menu.addSectionHeader (commandLabel (id));
    if (id == "keyBtn")
        menu.addItem (kKeyTonic, "Key (tonic)...");
    MidiMenu::add (menu, learn, id);
    addKeySection (menu, id);
    return menu;
}

void ControlMenus::openMidiMenu (const juce::String& id, juce::Point<int> screenPoint)
{
    // The callback keeps its own copy of the id, so it does not depend on the caller's string once
    // this method returns.
    road.show ({ "midi", id }, buildMidiMenu (id), MenuRoad::at (screenPoint), [this, id] (int result) {
        // The tonic item is tested first, then the MIDI range. Whatever is left goes to
        // applyKeySection, which ignores a result that is not one of its two items, such as the 0
        // of a dismissed menu.
        if (result == kKeyTonic)
            openKeyScaleMenu (true);
        else if (result >= MidiMenu::kLearn && result <= MidiMenu::kLearnMode)
            applyMidiMenu (result, id);
        else
            applyKeySection (result, id);
    });
}

juce::String ControlMenus::applyMidiMenu (int result, const juce::String& id)
{
    const auto label = commandLabel (id);
    const auto text = MidiMenu::apply (learn, result, id, label);
    // The messages come after MidiMenu::apply, so learnMode() below gives the state the choice has
    // led to.
    if (result == MidiMenu::kForget)
        view.showMessage (label + " MIDI OFF", kMessageTicks);
    else if (result == MidiMenu::kLearn)
        view.showMessage ("LEARN " + label, kMessageTicks);
    else if (result == MidiMenu::kLearnMode)
        view.showMessage (learn.learnMode() ? "MIDI LEARN" : "LEARN OFF", kMessageTicks);
    view.repaintAll();
    return text;
}

void ControlMenus::addKeySection (juce::PopupMenu& menu, const juce::String& id)
{
    // An id starting with "bar:" is turned away without a lookup; an unknown id or a control that
    // is not a button also leaves the menu as it was.
    const auto* control = id.startsWith ("bar:") ? nullptr : p2::find (id);
    if (control == nullptr || control->kind != p2::Kind::button)
        return;
    // Key code 0 stands for no learned key: the forget item is then greyed and carries no key
    // name.
    const int key = learn.shortcutKeys().keyOf (id);
    menu.addSectionHeader ("KEY");
    menu.addItem (kLearnKey, "Learn key");
    const juce::String bound = key != 0 ? " (" + tarvo::keyName (key) + ")" : "";
    menu.addItem (kForgetKey, "Forget key" + bound, key != 0);
}

bool ControlMenus::applyKeySection (int result, const juce::String& id)
{
    if (id.isEmpty() || (result != kLearnKey && result != kForgetKey))
        return false;
    const auto label = commandLabel (id);
    auto& keys = learn.shortcutKeys();
    if (result == kLearnKey)
    {
        keys.armLearning (id, label);
        view.showMessage ("KEY " + label + "?", kKeyLearnTicks);
    }
    else
    {
        keys.forgetCommand (id);
        view.showMessage (label + " KEY OFF", kMessageTicks);
    }
    view.repaintAll();
    return true;
}

void ControlMenus::openKeyScaleMenu (bool key)
{
    // The track is fixed when the menu opens and captured by the callback, so a choice still goes
    // to that track if the selection moves meanwhile.
    const int track = juce::jlimit (0, 15, live.selectedTrack.load());
    if (! pitch.playsInScale (track))
    {
        view.showMessage ("SCALE: SP TRACKS", kMessageTicks);
        return view.repaintAll();
    }
    road.show ({ key ? "key" : "scale", {}, tarvo::ClipKind::track, track }, buildKeyScaleMenu (key, track),
               juce::PopupMenu::Options(), [this, track] (int result) { applyKeyScale (result, track); });
}

juce::PopupMenu ControlMenus::buildKeyScaleMenu (bool key, int track)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&road.look());
    if (key)
        for (int k = 0; k < kKeys; ++k)
            menu.addItem (kKeyBase + k, tarvo::scale::pitchClassName (k), true, k == pitch.trackKey (track));
    else
        for (int s = 0; s < tarvo::scale::kScaleCount; ++s)
        {
            const juce::String name (tarvo::scale::name (s));
            menu.addItem (kScaleBase + s, name.isEmpty() ? juce::String ("Off") : name, true, s == pitch.trackScale (track));
        }
    return menu;
}

juce::String ControlMenus::applyKeyScale (int result, int track)
{
    // The result goes on unfiltered and the returned text is shown as it is, so it is
    // TrackMenu::apply that has to tell the 740 ids from the 760 ids.
    const auto text = TrackMenu::apply (result, { patterns, editing, pitch }, track);
    view.showMessage (text, kMessageTicks);
    view.repaintAll();
    return text;
}
} // namespace tarvo::ui::panel
