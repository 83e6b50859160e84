#include "ui/editor/PressState.h"

namespace tarvo::ui::panel
{
void PressState::clearSelection() noexcept
{
    selecting = false;
    selected = 0;
    pad = -1;
}
} // namespace tarvo::ui::panel
