#pragma once

#include "project/UndoHistory.h"
#include "ui/bar/BarCommands.h"
#include "ui/bar/BarHost.h"

namespace tarvo::ui
{
// The bar's UNDO and REDO: restoring a snapshot, saying whether there was one, and
// the buttons enabled while the history has one to go to (a change not yet captured
// included), brought up to date at each refresh and at each press. Message thread.
class BarUndo
{
public:
    BarUndo (UndoHistory& history, BarCommands& commands, BarHost& bar);

    // The buttons may still be enabled from the last refresh when there is nothing left to restore.
    void undoOrRedo (bool redo);
    void show();
    bool modified() const noexcept { return history.modified(); }

private:
    UndoHistory& history;
    BarButton &undoButton, &redoButton;
    BarHost& bar;

    JUCE_DECLARE_NON_COPYABLE (BarUndo)
};
} // namespace tarvo::ui
