#pragma once

#include "ui/project/KeyTexts.h"

#include <optional>

namespace tarvo::ui::project
{
// The menu of a plate key: its default, then the commands by group.
struct KeyBindingMenu
{
    static constexpr int kDefaultItem = 1;
    static constexpr int kCommandBase = 100; // + the command's index in the list

    // role: the key's built-in role (may be empty); bound: the command bound to it (may be empty).
    static juce::PopupMenu build (const PlateKey& key, const juce::String& role, const juce::String& bound,
                                  const CommandList& commands);

    // What a choice binds: an empty id for the default, nothing for a dismissal or an unknown item.
    static std::optional<juce::String> commandOf (int result, const CommandList& commands);
};
} // namespace tarvo::ui::project
