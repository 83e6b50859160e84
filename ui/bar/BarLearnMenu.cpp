// The bar buttons' learn menus and their MIDI learn clicks.
#include "ui/bar/BarLearnMenu.h"

#include "ui/bar/MidiMenu.h"
#include "ui/bar/TopBar.h"

namespace tarvo::ui
{
namespace
{
juce::String keyText (int code) { return juce::KeyPress (code).getTextDescription().toUpperCase(); }

// A context click: the right button, or the left one with Ctrl.
bool isMenuPress (const juce::ModifierKeys& mods)
{
    return mods.isPopupMenu() || (mods.isLeftButtonDown() && mods.isCtrlDown());
}
} // namespace

juce::PopupMenu BarLearnMenu::build (const MidiLearn& learn, const juce::String& id)
{
    juce::PopupMenu menu;
    MidiMenu::add (menu, learn, id);
    menu.addSectionHeader ("KEY");
    menu.addItem (kLearnKey, "Learn key", true, false);
    const int key = learn.shortcutKeys().keyOf (id);
    menu.addItem (kForgetKey, key != 0 ? "Forget key (" + keyText (key) + ")" : juce::String ("Forget key"), key != 0,
                  false);
    return menu;
}

juce::String BarLearnMenu::apply (MidiLearn& learn, int result, const juce::String& id, const juce::String& label)
{
    auto& keys = learn.shortcutKeys();
    switch (result)
    {
        case kLearnKey:
            keys.armLearning (id, label);
            return "LEARN " + label + ": PRESS A KEY (ESC CANCELS)";
        case kForgetKey:
            keys.forgetCommand (id);
            return label + ": KEY FORGOTTEN";
        default:
            return MidiMenu::apply (learn, result, id, label);
    }
}

void TopBar::installLearnMenus()
{
    for (const auto& c : commands())
        c.button->onMouse = [this, c] (const juce::MouseEvent& e) { return learnPress (c, e.mods); };
}

bool TopBar::learnPress (const BarCommand& command, const juce::ModifierKeys& mods)
{
    const juce::String id = juce::String ("bar:") + command.id;
    const juce::String label = command.label;
    auto& learn = processor.getMidiLearn();
    if (isMenuPress (mods))
    {
        auto menu = BarLearnMenu::build (learn, id);
        menu.setLookAndFeel (&command.button->getLookAndFeel());
        menuShow (std::move (menu), juce::PopupMenu::Options().withTargetComponent (command.button),
                  [safe = juce::Component::SafePointer<TopBar> (this), id, label] (int result) {
                      if (safe != nullptr)
                          safe->applyLearnMenu (result, id, label);
                  });
        return true;
    }
    if (! learn.learnMode())
        return false;
    learn.armLearning (id, label);
    say ("LEARN " + label + ": PLAY A NOTE OR MOVE A CC");
    return true;
}

void TopBar::applyLearnMenu (int result, const juce::String& id, const juce::String& label)
{
    const auto text = BarLearnMenu::apply (processor.getMidiLearn(), result, id, label);
    if (text.isNotEmpty())
        say (text);
}
} // namespace tarvo::ui
