#include "ui/editor/PressState.h"

namespace tarvo::ui::panel
{
void PressState::clearSelection() noexcept
{
    selecting = false;
    selected = 0;
    pad = -1;
    byCommand = false;
    selectionPad = -1;
}

void PressState::holdPlainly (int p, bool viaCommand) noexcept
{
    if (selecting && selectionPad < 0)
        selectionPad = pad;
    pad = p;
    byCommand = viaCommand;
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
    byCommand = false;
    selectionPad = -1;
}
} // namespace tarvo::ui::panel
