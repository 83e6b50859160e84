/*
 * Adds the MIDI items to a context menu and turns the chosen one into a MidiLearn call and a
 * message. Both halves need the same command id.
 */
#include "ui/bar/MidiMenu.h"

namespace tarvo::ui
{
void MidiMenu::add (juce::PopupMenu& menu, const MidiLearn& learn, const juce::String& id)
{
    // Without a binding the Forget item is shown greyed out and names none.
    const auto binding = learn.linkText (id);
    menu.addSectionHeader ("MIDI");
    menu.addItem (kLearn, "Learn MIDI", true, false);
    menu.addItem (kForget, binding.isEmpty() ? juce::String ("Forget MIDI") : "Forget MIDI (" + binding + ")",
                  binding.isNotEmpty(), false);
    menu.addItem (kLearnMode, "MIDI learn mode (map one control after another)", true, learn.learnMode());
}

juce::String MidiMenu::apply (MidiLearn& learn, int result, const juce::String& id, const juce::String& label)
{
    switch (result)
    {
        case kLearn:
            learn.armLearning (id, label);
            return "LEARN " + label + ": PLAY A NOTE OR MOVE A CC";
        case kForget:
            learn.forget (id);
            return label + ": MIDI FORGOTTEN";
        case kLearnMode:
            // The mode is read back after the switch, so the message tells the new state.
            learn.setLearnMode (! learn.learnMode());
            return learn.learnMode() ? "MIDI LEARN MODE: CLICK A CONTROL, THEN PLAY IT (ESC LEAVES)" : "MIDI LEARN MODE OFF";
        default:
            // A dismissed menu (0) or another section's item changes nothing here.
            return {};
    }
}
} // namespace tarvo::ui
