// The bar's UNDO and REDO.
#include "ui/bar/BarUndo.h"

namespace tarvo::ui
{
BarUndo::BarUndo (UndoHistory& undoHistory, BarCommands& commands, BarHost& host)
    : history (undoHistory),
      undoButton (commands.button (BarSlot::undo)),
      redoButton (commands.button (BarSlot::redo)),
      bar (host)
{
    undoButton.onClick = [this] { undoOrRedo (false); };
    redoButton.onClick = [this] { undoOrRedo (true); };
    // The conditions ask the history at the time they are run, so show() needs only to have both
    // buttons check again.
    undoButton.setEnabledNow ([this] { return history.canUndo(); });
    redoButton.setEnabledNow ([this] { return history.canRedo(); });
}

void BarUndo::undoOrRedo (bool redo)
{
    // The history's own answer picks the message, so a press with nothing left to restore is
    // reported as such.
    if (redo)
        bar.say (history.redo() ? "REDONE" : "NOTHING TO REDO");
    else
        bar.say (history.undo() ? "UNDONE" : "NOTHING TO UNDO");
}

void BarUndo::show()
{
    undoButton.enabledNow();
    redoButton.enabledNow();
}
} // namespace tarvo::ui
