// The bar buttons' learn menus, their MIDI learn clicks and the learn messages.
#include "ui/bar/BarLearning.h"

#include "ui/bar/BarLearnMenu.h"

namespace tarvo::ui
{
namespace
{
// A context click: the right button, or the left one with Ctrl.
bool isMenuPress (const juce::ModifierKeys& mods)
{
    // The second test adds Ctrl with the left button on platforms where JUCE does not count it as
    // a popup click itself.
    return mods.isPopupMenu() || (mods.isLeftButtonDown() && mods.isCtrlDown());
}
} // namespace

BarLearning::BarLearning (MidiLearn& midiLearn, BarCommands& commands, BarHost& host) : learn (midiLearn), bar (host)
{
    // The hook copies the BarCommand, since the list from commands() is temporary; the button
    // pointer in it stays valid as long as the BarCommands object.
    for (const auto& c : commands.commands())
        c.button->setOnMouse ([this, c] (const juce::MouseEvent& e) { return learnPress (c, e.mods); });
    // Starts from the present counts, so messages from before the bar existed are not said again.
    learnsSeen = learn.messages().learnCount;
    pickupsSeen = learn.messages().pickupCount;
}

bool BarLearning::learnPress (const BarCommand& command, const juce::ModifierKeys& mods)
{
    const juce::String id = juce::String ("bar:") + command.id;
    const juce::String label = command.label;
    // Tested before the learn mode, so a context click opens the menu in that mode too.
    if (isMenuPress (mods))
    {
        auto menu = BarLearnMenu::build (learn, id);
        menu.setLookAndFeel (&command.button->getLookAndFeel());
        // The answer comes after this method has returned, so the callback holds its own copies of
        // the id and label and checks that this object still exists.
        menuShow (std::move (menu), juce::PopupMenu::Options().withTargetComponent (command.button),
                  [safe = juce::WeakReference<BarLearning> (this), id, label] (int result) {
                      if (safe != nullptr)
                          safe->applyLearnMenu (result, id, label);
                  });
        return true;
    }
    // Returning false lets the button handle the press as a normal click.
    if (! learn.learnMode())
        return false;
    learn.armLearning (id, label);
    bar.say ("LEARN " + label + ": PLAY A NOTE OR MOVE A CC");
    return true;
}

void BarLearning::applyLearnMenu (int result, const juce::String& id, const juce::String& label)
{
    const auto text = BarLearnMenu::apply (learn, result, id, label);
    if (text.isNotEmpty())
        bar.say (text);
}

void BarLearning::sayNewMessages()
{
    const auto& texts = learn.messages();
    // Compares counts and not texts, so the same words said twice show twice. Of several messages
    // between two calls only the newest is said.
    if (texts.learnCount != learnsSeen)
    {
        learnsSeen = texts.learnCount;
        bar.sayOnBar (texts.texts[2]); // the panel shows its own words
    }
    if (texts.pickupCount != pickupsSeen)
    {
        pickupsSeen = texts.pickupCount;
        bar.sayOnBar (texts.texts[0]);
    }
}
} // namespace tarvo::ui
