/*
 * Builds a key's popup menu and turns the chosen item number back into a command id. An item's
 * number is the command's index in the whole list plus a base, so commandOf() needs the same list,
 * in the same order, that build() was given.
 */
#include "ui/project/KeyBindingMenu.h"

namespace tarvo::ui::project
{
namespace
{
juce::String groupName (const ProjectWindow::Command& c) { return c.group.isEmpty() ? juce::String ("Other") : c.group; }
} // namespace

juce::PopupMenu KeyBindingMenu::build (const PlateKey& key, const juce::String& role, const juce::String& bound,
                                       const CommandList& commands)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("KEY " + key.label);
    menu.addItem (kDefaultItem, role.isNotEmpty() ? "Default: " + role : juce::String ("Nothing (free)"), true,
                  bound.isEmpty());
    menu.addSeparator();
    juce::StringArray groups;
    // Groups appear in the order of their first command; commands without a group are gathered
    // under "Other".
    for (const auto& c : commands)
        groups.addIfNotAlreadyThere (groupName (c));
    for (const auto& group : groups)
    {
        juce::PopupMenu sub;
        bool holdsBound = false;
        for (int i = 0; i < commands.size(); ++i)
            if (groupName (commands.getReference (i)) == group)
            {
                const auto& c = commands.getReference (i);
                const bool ticked = c.id == bound;
                holdsBound = holdsBound || ticked;
                // The command at index 3 gets item 103 whatever its group, so numbers stay unique
                // across the submenus.
                sub.addItem (kCommandBase + i, c.label, true, ticked);
            }
        // Ticking the group shows where the bound command sits without opening each submenu.
        menu.addSubMenu (group, sub, true, nullptr, holdsBound);
    }
    return menu;
}

std::optional<juce::String> KeyBindingMenu::commandOf (int result, const CommandList& commands)
{
    // The empty id means "back to the default", unlike the nullopt below, which changes nothing: a
    // dismissed menu returns 0 and ends there.
    if (result == kDefaultItem)
        return juce::String();
    if (result >= kCommandBase && result - kCommandBase < commands.size())
        return commands.getReference (result - kCommandBase).id;
    return std::nullopt;
}
} // namespace tarvo::ui::project
