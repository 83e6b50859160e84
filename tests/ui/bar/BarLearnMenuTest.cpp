// The bar buttons' learn menus: their items, what each item does, the context
// click that opens them and the plain click that arms MIDI learning in learn mode.
#include "ui/bar/BarLearnMenu.h"
#include "ui/bar/MidiMenu.h"
#include "ui/bar/TopBar.h"

#include <gtest/gtest.h>

using tarvo::ui::BarLearnMenu;
using tarvo::ui::MidiMenu;
using tarvo::ui::TopBar;

namespace
{
// Flattens the four menu item fields these tests care about into a plain value, so that whole
// menus compare with one EXPECT_EQ. Ticks, colours and submenus are not copied, so a difference in
// those goes unnoticed.
struct Item
{
    int id;
    std::string text;
    bool enabled, header;
    bool operator== (const Item& o) const
    {
        return id == o.id && text == o.text && enabled == o.enabled && header == o.header;
    }
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a failed comparison;
// without it an Item would show as raw bytes. It has to stay in the same namespace as Item for
// that.
std::ostream& operator<< (std::ostream& os, const Item& i)
{
    return os << (i.header ? "header " : "") << i.id << " '" << i.text << "'" << (i.enabled ? "" : " disabled");
}

std::vector<Item> items (const juce::PopupMenu& menu)
{
    std::vector<Item> list;
    // The iterator starts before the first item, so next() has to succeed before getItem() is
    // called; an empty menu gives an empty list. It does not descend into submenus by default.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        list.push_back ({ item.itemID, item.text.toStdString(), item.isEnabled, item.isSectionHeader });
    }
    return list;
}

// Builds an event with the same position and time for press and release, one click and no drag, so
// a mouseDown and mouseUp made from it read as a click in place at (5, 5), inside the button.
juce::MouseEvent press (juce::Component& c, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> pos { 5.0f, 5.0f };
    return { juce::Desktop::getInstance().getMainMouseSource(), pos, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
             now, pos, now, 1, false };
}

// A bar whose menus are kept instead of shown.
struct MenuBar
{
    // Declared first and so destroyed last: the bar refers to the processor and must go before it.
    std::unique_ptr<TarvoAudioProcessor> owner = std::make_unique<TarvoAudioProcessor>();
    TarvoAudioProcessor& processor = *owner;
    std::unique_ptr<TopBar> bar = std::make_unique<TopBar> (processor);
    std::vector<juce::PopupMenu> shown;
    std::vector<juce::Component*> targets;
    std::function<void (int)> chosen;

    MenuBar()
    {
        bar->setBounds (0, 0, 1800, TopBar::kHeight);
        // The replacement captures this, so a MenuBar has to stay where it was built for as long
        // as its bar can open menus.
        bar->setMenuShow (
            [this] (juce::PopupMenu menu, juce::PopupMenu::Options options, std::function<void (int)> done) {
                shown.push_back (std::move (menu));
                targets.push_back (options.getTargetComponent());
                // Keeps the callback of the latest menu; calling it with an item id plays the
                // user's choice, without a message loop or a menu on screen.
                chosen = std::move (done);
            });
    }

    tarvo::MidiLearn& learn() { return processor.getMidiLearn(); }
};
} // namespace

TEST (BarLearnMenu, HasTheMidiSectionThenTheKeySection)
{
    MenuBar b;
    // Section headers carry id 0, which is no choice. Both forget rows start disabled because
    // nothing is bound yet.
    const std::vector<Item> unbound {
        { 0, "MIDI", true, true },
        { MidiMenu::kLearn, "Learn MIDI", true, false },
        { MidiMenu::kForget, "Forget MIDI", false, false },
        { MidiMenu::kLearnMode, "MIDI learn mode (map one control after another)", true, false },
        { 0, "KEY", true, true },
        { BarLearnMenu::kLearnKey, "Learn key", true, false },
        { BarLearnMenu::kForgetKey, "Forget key", false, false },
    };
    EXPECT_EQ (items (BarLearnMenu::build (b.learn(), "bar:save")), unbound);

    b.learn().shortcutKeys().bind ("bar:save", juce::KeyPress::F5Key);
    auto bound = unbound;
    // The expected menu differs in its last row alone, so binding a key must leave the MIDI rows
    // as they were.
    bound.back() = { BarLearnMenu::kForgetKey, "Forget key (F5)", true, false };
    EXPECT_EQ (items (BarLearnMenu::build (b.learn(), "bar:save")), bound);
    EXPECT_EQ (items (BarLearnMenu::build (b.learn(), "bar:redo")), unbound) << "another command's key is not shown";

    // A key beyond ASCII is named by the character it types, as the plate names it.
    for (const auto& [code, name] : { std::pair<int, const char*> { 0x439, "Forget key (Й)" }, { 0xdf, "Forget key (ß)" },
                                      { 0xfc, "Forget key (Ü)" }, { 0x3c2, "Forget key (ς)" } })
    {
        // The codes are lower case: 0x439 (й) shows as Й and 0xfc (ü) as Ü, while ß and final ς,
        // which have no single capital of their own, stay as typed. Binding again replaces the
        // command's earlier key, so the row names just the latest.
        b.learn().shortcutKeys().bind ("bar:save", code);
        bound.back() = { BarLearnMenu::kForgetKey, juce::String::fromUTF8 (name).toStdString(), true, false };
        EXPECT_EQ (items (BarLearnMenu::build (b.learn(), "bar:save")), bound);
    }
}

TEST (BarLearnMenu, ItemsLearnOrForgetTheCommandsKeyAndMidi)
{
    MenuBar b;
    auto& keys = b.learn().shortcutKeys();
    auto& bar = *b.bar;

    // Passes the item id straight in, as a menu choice would. This arms the command; the next key
    // given to handleShortcut completes the binding.
    bar.learning().applyLearnMenu (BarLearnMenu::kLearnKey, "bar:undo", "UNDO");
    EXPECT_EQ (keys.armedCommand(), "bar:undo");
    EXPECT_EQ (bar.messageText(), "LEARN UNDO: PRESS A KEY (ESC CANCELS)");
    EXPECT_TRUE (bar.handleShortcut (juce::KeyPress (juce::KeyPress::F7Key)));
    EXPECT_EQ (keys.keyOf ("bar:undo"), juce::KeyPress::F7Key);

    keys.bind ("bar:redo", juce::KeyPress::F8Key);
    bar.learning().applyLearnMenu (BarLearnMenu::kForgetKey, "bar:undo", "UNDO");
    EXPECT_EQ (bar.messageText(), "UNDO: KEY FORGOTTEN");
    EXPECT_EQ (keys.keyOf ("bar:undo"), 0);
    EXPECT_EQ (keys.keyOf ("bar:redo"), juce::KeyPress::F8Key) << "only that command's key goes";
    // Parsing gives null for a file that is absent or malformed, and the result is dereferenced
    // below, hence the ASSERT.
    const auto written = juce::parseXML (keys.file());
    ASSERT_NE (written, nullptr) << "Shortcuts.xml is written";
    EXPECT_EQ (written->toString().contains ("bar:undo"), false);

    bar.learning().applyLearnMenu (MidiMenu::kLearn, "bar:undo", "UNDO");
    EXPECT_EQ (b.learn().armedCommand(), "bar:undo");
    EXPECT_EQ (bar.messageText(), "LEARN UNDO: PLAY A NOTE OR MOVE A CC");

    // A marker text: a message set by the next call would overwrite it. JUCE reports a menu
    // dismissed without a choice as 0.
    bar.say ("BEFORE");
    bar.learning().applyLearnMenu (0, "bar:undo", "UNDO");
    EXPECT_EQ (bar.messageText(), "BEFORE") << "a dismissed menu does nothing";
}

TEST (BarLearnMenu, AContextClickOpensTheMenuAndNeverRunsTheButton)
{
    MenuBar b;
    auto& save = *b.bar->commands().commandButton ("save");
    int clicks = 0;
    // Replaces the button's own action, so a click that got through would be counted and no preset
    // would be saved.
    save.onClick = [&] { ++clicks; };
    const juce::ModifierKeys right { juce::ModifierKeys::rightButtonModifier };
    // JUCE itself counts Ctrl+left as a popup click on macOS alone; here it has to open the menu
    // on every platform.
    const juce::ModifierKeys ctrlLeft { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier };
    for (const auto mods : { right, ctrlLeft })
    {
        save.mouseDown (press (save, mods));
        save.mouseUp (press (save, mods));
    }
    EXPECT_EQ (clicks, 0);
    ASSERT_EQ (b.shown.size(), 2u);
    EXPECT_EQ (b.targets[0], &save);
    EXPECT_EQ (items (b.shown[0]), items (BarLearnMenu::build (b.learn(), "bar:save")));

    b.chosen (BarLearnMenu::kLearnKey);
    EXPECT_EQ (b.learn().shortcutKeys().armedCommand(), "bar:save");
    EXPECT_EQ (b.bar->messageText(), "LEARN SAVE: PRESS A KEY (ESC CANCELS)");

    // Arming with empty names disarms, so the last check cannot be met or spoiled by the command
    // armed above.
    b.learn().shortcutKeys().armLearning ({}, {});
    const auto chosen = b.chosen;
    // The bar goes while its menu callback is still held, as when an editor closes under an open
    // menu. The callback has to notice that; the processor lives on, so learn() can still be
    // asked.
    b.bar.reset();
    chosen (BarLearnMenu::kLearnKey);
    EXPECT_TRUE (b.learn().shortcutKeys().armedCommand().isEmpty()) << "the bar is gone: nothing happens";
}

TEST (BarLearnMenu, InMidiLearnModeAPlainClickArmsMidiLearningInsteadOfRunning)
{
    MenuBar b;
    auto& rnd = *b.bar->commands().commandButton ("rnd");
    const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
    auto& clearMode = b.processor.getPanel().clearMode;

    b.learn().setLearnMode (true);
    rnd.mouseDown (press (rnd, left));
    rnd.mouseUp (press (rnd, left));
    EXPECT_FALSE (clearMode.load()) << "the command does not run";
    EXPECT_EQ (b.learn().armedCommand(), "bar:rnd");
    EXPECT_EQ (b.bar->messageText(), "LEARN RND/CLR: PLAY A NOTE OR MOVE A CC");
    EXPECT_TRUE (b.shown.empty());

    b.learn().setLearnMode (false);
    // Clears "bar:rnd", armed by the click above; otherwise the final check would see that old
    // command.
    b.learn().disarmAll();
    // False means the press was not taken for learning, so the button may handle it.
    EXPECT_FALSE (b.bar->learning().learnPress ({ &rnd, "rnd", "RND/CLR" }, left))
        << "learn mode off: the press goes to the button";
    EXPECT_TRUE (b.learn().armedCommand().isEmpty());
}
