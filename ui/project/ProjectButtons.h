#pragma once

#include "ui/project/ProjectPages.h"

#include <juce_core/juce_core.h>

#include <array>

namespace tarvo::ui::project
{
// One on-screen button of the project window: its fixed id, its label and its page.
struct ButtonRow
{
    const char* id;
    const char* label;
    Page page;
};

constexpr int kButtonCount = 43;

// Every button, in the order clicks are tried and buttons are drawn. Some
// labels occur twice: buttons are looked up by id only.
extern const std::array<ButtonRow, kButtonCount> kButtons;

// The table index of a button id, -1 for none.
int buttonIndex (const juce::String& id);
} // namespace tarvo::ui::project
