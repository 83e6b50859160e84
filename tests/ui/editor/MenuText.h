#pragma once

// A popup menu as text, one line per row: "500 100 %" for an item (id, text),
// " *" when ticked, " (off)" when disabled, "---" for a separator, "# TEXT" for
// a section header and "> Text" for a submenu.
#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::test
{
inline juce::String menuText (const juce::PopupMenu& menu)
{
    juce::StringArray lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        juce::String line;
        if (item.isSeparator)
            line = "---";
        else if (item.isSectionHeader)
            line = "# " + item.text;
        else if (item.subMenu != nullptr)
            line = "> " + item.text;
        else
            line = juce::String (item.itemID) + " " + item.text;
        if (item.isTicked)
            line << " *";
        if (! item.isEnabled)
            line << " (off)";
        lines.add (line);
    }
    return lines.joinIntoString ("\n");
}

// The submenu whose text starts with `prefix`, or null.
inline const juce::PopupMenu* subMenu (const juce::PopupMenu& menu, const juce::String& prefix)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().subMenu != nullptr && it.getItem().text.startsWith (prefix))
            return it.getItem().subMenu.get();
    return nullptr;
}
} // namespace tarvo::test
