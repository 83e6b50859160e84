// The learn menu of a bar command: its items and what they do.
#include "ui/bar/BarLearnMenu.h"

#include "editing/KeyNames.h"
#include "ui/bar/MidiMenu.h"

namespace tarvo::ui
{
juce::PopupMenu BarLearnMenu::build (const MidiLearn& learn, const juce::String& id)
{
    juce::PopupMenu menu;
    // The MIDI items share one range of result numbers with the key items, so none of them may use
    // kLearnKey or kForgetKey.
    MidiMenu::add (menu, learn, id);
    menu.addSectionHeader ("KEY");
    menu.addItem (kLearnKey, "Learn key", true, false);
    // A key of 0 means the command has none; the item then stays in the menu, greyed out and
    // without a key name.
    const int key = learn.shortcutKeys().keyOf (id);
    menu.addItem (kForgetKey, key != 0 ? "Forget key (" + keyName (key) + ")" : juce::String ("Forget key"), key != 0,
                  false);
    return menu;
}

juce::String BarLearnMenu::apply (MidiLearn& learn, int result, const juce::String& id, const juce::String& label)
{
    auto& keys = learn.shortcutKeys();
    switch (result)
    {
        case kLearnKey:
            // Only arms the learning; the key is bound by a later key press.
            keys.armLearning (id, label);
            return "LEARN " + label + ": PRESS A KEY (ESC CANCELS)";
        case kForgetKey:
            keys.forgetCommand (id);
            return label + ": KEY FORGOTTEN";
        default:
            return MidiMenu::apply (learn, result, id, label);
    }
}
} // namespace tarvo::ui
