/*
 * Shows the key bindings on a drawn keyboard and changes them through a menu on each key. layout()
 * builds the plate's keys, which painting and clicking then share. The bindings themselves live in
 * the processor's MIDI learn object and are read again at each paint, so assign() only has to
 * change them there and ask for a repaint. The command list comes from the window and is held here
 * to label keys and to decode the menu's result.
 */
#include "ui/project/ShortcutsPage.h"

#include "editing/KeyNames.h"
#include "ui/project/KeyBindingMenu.h"
#include "ui/project/PlatePainting.h"
#include "ui/project/ProjectWindow.h"

namespace tarvo::ui::project
{
ShortcutsPage::ShortcutsPage (ProjectWindow& w) : window (w)
{
    window.button ("defauts")->action = life.guard ([this] { restoreDefaults(); });
    window.button ("dispo")->action = life.guard ([this] { toggleLayout(); });
}

ShortcutsPage::~ShortcutsPage() = default;

void ShortcutsPage::layout (const Layout& zones, bool shown)
{
    // The label is set even while the page is hidden; the plate is built only when it is shown, so
    // until then keys and plateArea keep their last values.
    window.button ("dispo")->label = azerty ? "AZERTY" : "QWERTY";
    if (! shown)
        return;
    plateArea = zones.keyboardPlate;
    keys = buildPlate (plateArea, azerty);
}

void ShortcutsPage::fetchCommands()
{
    commands = window.commands();
}

juce::String ShortcutsPage::roleOf (int keyCode) const
{
    const auto& learn = window.getProcessor().getMidiLearn();
    InstrumentKeys instrument;
    // The pad and reload keys can be reassigned, so their present codes are gathered for each
    // question instead of being held.
    for (int t = 0; t < (int) instrument.pads.size(); ++t)
        instrument.pads[(size_t) t] = learn.padKey (t);
    instrument.reload = learn.reloadKey.load();
    return builtInRole (keyCode, instrument);
}

juce::String ShortcutsPage::labelOf (const juce::String& command) const { return commandLabel (command, commands); }

juce::String ShortcutsPage::bottomLine() const
{
    return otherKeysLine (window.getProcessor().getMidiLearn().shortcuts(), keys, commands);
}

void ShortcutsPage::paint (juce::Graphics& g, const Theme& theme)
{
    // The list is fetched here only while it is empty, which spares a fetch at each repaint;
    // opening a key menu renews it.
    if (commands.isEmpty())
        fetchCommands();
    const auto& shortcuts = window.getProcessor().getMidiLearn().shortcutKeys();
    for (const auto& key : keys)
    {
        const auto command = key.modifier ? juce::String() : shortcuts.commandOf (key.keyCode);
        paintPlateKey (g, theme, key, faceOf (key, command.isEmpty() ? juce::String() : labelOf (command), roleOf (key.keyCode)));
    }
    paintPlateLine (g, theme, plateArea, bottomLine());
}

void ShortcutsPage::click (juce::Point<int> point)
{
    if (const auto* key = keyAt (keys, point))
    {
        if (key->modifier)
            clickModifier (*key);
        else
            openKeyMenu (*key);
    }
}

void ShortcutsPage::clickModifier (const PlateKey& key)
{
    window.say (key.keyCode == kShiftCode ? juce::String ("SHIFT = FUNCTION (fixed)") : key.label + ": a modifier, not a shortcut");
}

void ShortcutsPage::openKeyMenu (const PlateKey& key)
{
    fetchCommands();
    const auto& shortcuts = window.getProcessor().getMidiLearn().shortcutKeys();
    // The code is copied out because the key may be an element of the plate, which a new layout
    // rebuilds while the menu is still open.
    const int code = key.keyCode;
    auto menu = KeyBindingMenu::build (key, roleOf (code), shortcuts.commandOf (code), commands);
    if (window.pageMenuLook() != nullptr)
        menu.setLookAndFeel (window.pageMenuLook());
    // The key's zone is in sheet coordinates, so it goes through the window's coordinates to the
    // screen's, where the menu is placed.
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&window)
                             .withTargetScreenArea (window.localAreaToGlobal (window.sheetToWindow (key.zone)));
    // The answer comes later, when the window or the page may be gone, so both are tested before
    // the page is touched. The menu's own command list travels along, since the result has to be
    // decoded against the list the menu was built from.
    menuShow (std::move (menu), options,
              [safe = juce::Component::SafePointer<ProjectWindow> (&window), page = life.watch(), this, code,
               listed = commands] (int result) {
                  if (safe == nullptr || page.expired())
                      return;
                  // No command means that nothing was chosen and the binding stays. An empty
                  // command is a choice too: assign() then gives the key its default.
                  if (const auto command = KeyBindingMenu::commandOf (result, listed))
                      assign (code, *command);
              });
}

void ShortcutsPage::assign (int keyCode, const juce::String& command)
{
    auto& shortcuts = window.getProcessor().getMidiLearn().shortcutKeys();
    const auto key = tarvo::keyName (keyCode);
    if (command.isEmpty())
    {
        shortcuts.forgetCode (keyCode);
        window.say ("KEY " + key + ": DEFAULT");
    }
    else
    {
        shortcuts.bind (command, keyCode);
        window.say ("KEY " + key + " = " + labelOf (command));
    }
    window.repaint();
}

void ShortcutsPage::restoreDefaults()
{
    window.getProcessor().getMidiLearn().shortcutKeys().forgetAll();
    window.say ("SHORTCUTS: DEFAULTS BACK");
}

void ShortcutsPage::toggleLayout()
{
    // The flag has to change before the new layout, because layout() reads it for both the
    // button's label and the plate.
    azerty = ! azerty;
    window.resized();
    window.repaint();
}
} // namespace tarvo::ui::project
