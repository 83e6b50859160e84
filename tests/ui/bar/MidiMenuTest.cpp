// The MIDI section of context menus against the processor's MIDI learn:
// its rows, the binding shown in "Forget MIDI", and the three items' effects.
#include "project/PluginProcessor.h"
#include "tests/ui/editor/MenuText.h"
#include "ui/bar/MidiMenu.h"

#include <gtest/gtest.h>

using tarvo::test::menuText;
using tarvo::ui::MidiMenu;

namespace
{
// Puts the MIDI section into an empty menu and returns it as text, so the tests compare ids,
// labels, "(off)" and the tick mark in one string.
juce::String sectionOf (const tarvo::MidiLearn& learn, const juce::String& id)
{
    juce::PopupMenu menu;
    MidiMenu::add (menu, learn, id);
    return menuText (menu);
}
} // namespace

TEST (MidiMenu, SectionForAnUnboundAndABoundCommand)
{
    auto owner = std::make_unique<TarvoAudioProcessor>();
    auto& learn = owner->getMidiLearn();
    EXPECT_EQ (sectionOf (learn, "play"), "# MIDI\n"
                                          "800 Learn MIDI\n"
                                          "801 Forget MIDI (off)\n"
                                          "802 MIDI learn mode (map one control after another)");

    // Item 800 arms the command and nothing more; the binding is made when an event has been
    // learned.
    EXPECT_EQ (MidiMenu::apply (learn, 800, "play", "PLAY"), "LEARN PLAY: PLAY A NOTE OR MOVE A CC");
    EXPECT_EQ (learn.armedCommand(), "play");
    // Stores the event as the input would: 0 * 256 + 40 is read back as NOTE 40. serviceLearned
    // then gives it to the armed command.
    owner->getMidiInput().learnedEvent.store (0 * 256 + 40);
    learn.serviceLearned();
    EXPECT_TRUE (sectionOf (learn, "play").contains ("\n801 Forget MIDI (NOTE 40)\n"));

    // Forgetting empties the link text, and the menu's item goes back to "(off)".
    EXPECT_EQ (MidiMenu::apply (learn, 801, "play", "PLAY"), "PLAY: MIDI FORGOTTEN");
    EXPECT_TRUE (learn.linkText ("play").isEmpty());
    EXPECT_TRUE (sectionOf (learn, "play").contains ("\n801 Forget MIDI (off)\n"));
}

TEST (MidiMenu, LearnModeTogglesAndOtherResultsDoNothing)
{
    auto owner = std::make_unique<TarvoAudioProcessor>();
    auto& learn = owner->getMidiLearn();
    EXPECT_EQ (MidiMenu::apply (learn, 802, "play", "PLAY"), "MIDI LEARN MODE: CLICK A CONTROL, THEN PLAY IT (ESC LEAVES)");
    EXPECT_TRUE (learn.learnMode());
    // The trailing "*" is the tick that the menu shows while learn mode is on.
    EXPECT_TRUE (sectionOf (learn, "play").endsWith ("802 MIDI learn mode (map one control after another) *"));
    EXPECT_EQ (MidiMenu::apply (learn, 802, "play", "PLAY"), "MIDI LEARN MODE OFF");
    EXPECT_FALSE (learn.learnMode());

    // None of these is 800, 801 or 802; 0 is what JUCE returns for a dismissed menu. The two
    // checks below show that they neither arm a command nor switch the mode.
    for (int result : { 0, 699, 703, 500 })
        EXPECT_TRUE (MidiMenu::apply (learn, result, "play", "PLAY").isEmpty());
    EXPECT_TRUE (learn.armedCommand().isEmpty());
    EXPECT_FALSE (learn.learnMode());
}
