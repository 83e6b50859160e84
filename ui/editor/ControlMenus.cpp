// The MIDI menu of a control, with its learned key, and the KEY button's key list.
#include "ui/editor/SkinEditor.h"

#include "machines/Scale.h"
#include "ui/bar/MidiMenu.h"
#include "ui/editor/CommandLabels.h"
#include "ui/editor/TrackMenu.h"

namespace tarvo::ui::panel
{
namespace
{
constexpr int kMessageTicks = 45, kKeyLearnTicks = 120;
constexpr int kLearnKey = 795, kForgetKey = 796, kKeyTonic = 797;
constexpr int kScaleBase = 740, kKeyBase = 760, kKeys = 12;
} // namespace

juce::PopupMenu SkinEditor::buildMidiMenu (const juce::String& id)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&look);
    menu.addSectionHeader (commandLabel (id));
    if (id == "keyBtn")
        menu.addItem (kKeyTonic, "Key (tonic)...");
    MidiMenu::add (menu, processor.getMidiLearn(), id);
    addKeySection (menu, id);
    return menu;
}

void SkinEditor::openMidiMenu (const juce::String& id, juce::Point<int> screenPoint)
{
    showMenu ({ "midi", id }, buildMidiMenu (id), menuAt (screenPoint), [id] (SkinEditor& editor, int result) {
        if (result == kKeyTonic)
            editor.openKeyScaleMenu (true);
        else if (result >= MidiMenu::kLearn && result <= MidiMenu::kLearnMode)
            editor.applyMidiMenu (result, id);
        else
            editor.applyKeySection (result, id);
    });
}

juce::String SkinEditor::applyMidiMenu (int result, const juce::String& id)
{
    const auto label = commandLabel (id);
    auto& learn = processor.getMidiLearn();
    const auto text = MidiMenu::apply (learn, result, id, label);
    if (result == MidiMenu::kForget)
        showMessage (label + " MIDI OFF", kMessageTicks);
    else if (result == MidiMenu::kLearn)
        showMessage ("LEARN " + label, kMessageTicks);
    else if (result == MidiMenu::kLearnMode)
        showMessage (learn.learnMode() ? "MIDI LEARN" : "LEARN OFF", kMessageTicks);
    repaint();
    return text;
}

void SkinEditor::addKeySection (juce::PopupMenu& menu, const juce::String& id)
{
    const auto* control = id.startsWith ("bar:") ? nullptr : p2::find (id);
    if (control == nullptr || control->kind != p2::Kind::button)
        return;
    const int key = processor.getMidiLearn().shortcutKeys().keyOf (id);
    menu.addSectionHeader ("KEY");
    menu.addItem (kLearnKey, "Learn key");
    const juce::String bound = key != 0 ? " (" + juce::KeyPress (key).getTextDescription().toUpperCase() + ")" : "";
    menu.addItem (kForgetKey, "Forget key" + bound, key != 0);
}

bool SkinEditor::applyKeySection (int result, const juce::String& id)
{
    if (id.isEmpty() || (result != kLearnKey && result != kForgetKey))
        return false;
    const auto label = commandLabel (id);
    auto& keys = processor.getMidiLearn().shortcutKeys();
    if (result == kLearnKey)
    {
        keys.armLearning (id, label);
        showMessage ("KEY " + label + "?", kKeyLearnTicks);
    }
    else
    {
        keys.forgetCommand (id);
        showMessage (label + " KEY OFF", kMessageTicks);
    }
    repaint();
    return true;
}

void SkinEditor::openKeyScaleMenu (bool key)
{
    const int track = juce::jlimit (0, 15, processor.getLive().selectedTrack.load());
    if (! processor.getPitch().playsInScale (track))
    {
        showMessage ("SCALE: SP TRACKS", kMessageTicks);
        return repaint();
    }
    showMenu ({ key ? "key" : "scale", {}, tarvo::ClipKind::track, track }, buildKeyScaleMenu (key, track),
              juce::PopupMenu::Options(), [track] (SkinEditor& editor, int result) { editor.applyKeyScale (result, track); });
}

juce::PopupMenu SkinEditor::buildKeyScaleMenu (bool key, int track)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&look);
    const auto& pitch = processor.getPitch();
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

juce::String SkinEditor::applyKeyScale (int result, int track)
{
    const auto text = applyTrackItem (result, track);
    showMessage (text, kMessageTicks);
    repaint();
    return text;
}
} // namespace tarvo::ui::panel
