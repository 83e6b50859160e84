#include "ui/editor/PressState.h"

namespace tarvo::ui::panel
{
void PressState::clearSelection() noexcept
{
    selecting = false;
    selected = 0;
    pad = -1;
    padHands = {};
    selectionPad = -1;
}

bool PressState::holdAgain (int p, bool byCommand) noexcept
{
    if (p < 0 || p != pad || ! padHands.held())
        return false;
    padHands.hold (byCommand);
    return true;
}

void PressState::holdPlainly (int p, bool byCommand) noexcept
{
    if (selecting && selectionPad < 0)
        selectionPad = pad;
    pad = p;
    padHands = {};
    padHands.hold (byCommand);
}

void PressState::releaseHold() noexcept
{
    if (selecting && selectionPad >= 0)
    {
        pad = selectionPad;
        locked = true;
    }
    else if (! selecting)
        pad = -1;
    padHands = {};
    selectionPad = -1;
}
} // namespace tarvo::ui::panel
