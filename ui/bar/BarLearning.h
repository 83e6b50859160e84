#pragma once

#include "editing/MidiLearn.h"
#include "ui/bar/BarCommands.h"
#include "ui/bar/BarHost.h"
#include "ui/bar/MenuShow.h"

namespace tarvo::ui
{
// Learning on the bar's command buttons: a context click opens a command's learn menu
// (BarLearnMenu), a plain click in MIDI learn mode arms MIDI learning instead of
// running the command; and what MIDI learning and pickups say shows on the bar.
// Message thread.
class BarLearning
{
public:
    // Installs the learn press on every command button.
    BarLearning (MidiLearn& learn, BarCommands& commands, BarHost& bar);

    void setMenuShow (MenuShow show) { menuShow = std::move (show); }

    // A press on a command's button: opens its learn menu on a context click, arms
    // MIDI learning in MIDI learn mode; true when the press was taken.
    bool learnPress (const BarCommand& command, const juce::ModifierKeys& mods);
    // Carries out a learn-menu item for a command and shows its message.
    void applyLearnMenu (int result, const juce::String& id, const juce::String& label);
    // Says the newest learn or pickup message once.
    void sayNewMessages();

private:
    MidiLearn& learn;
    BarHost& bar;
    MenuShow menuShow = showMenuAsync;
    int learnsSeen = 0, pickupsSeen = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (BarLearning)
    JUCE_DECLARE_NON_COPYABLE (BarLearning)
};
} // namespace tarvo::ui
