#pragma once

#include "editing/SongEditing.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui
{
// The menu of one song row: insert above or below, delete, and the row's track
// mutes. Item ids 600..625. No state. Message thread.
class SongRowMenu
{
public:
    static constexpr int kInsertAbove = 600;
    static constexpr int kInsertBelow = 601;
    static constexpr int kDelete = 603;
    static constexpr int kFirstMute = 610;
    static constexpr int kLastMute = 625;

    // The menu of a row; its submenu gets `look` when it is not null.
    static juce::PopupMenu build (const seq::Song& song, int row, juce::LookAndFeel* look);

    // What a choice did: its message and the row the cursor goes to.
    struct Outcome
    {
        bool done = false; // false: the choice is none of the menu's
        juce::String message;
        int cursorRow = 0;
    };
    static Outcome apply (int choice, int row, SongEditing& editing);
};
} // namespace tarvo::ui
