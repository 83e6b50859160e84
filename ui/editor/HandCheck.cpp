#include "ui/editor/HandCheck.h"

namespace tarvo::ui::panel
{
void HandCheck::check()
{
    if (reads.pointerDown && links.pointerHolds() && reads.pointerDown() == std::optional<bool> (false))
        links.releasePointer();
    if (! reads.keyDown || ! links.keysHeld())
        return;
    // A key the devices cannot tell of keeps its hold.
    links.releaseKeys ([this] (int code) { return reads.keyDown (code).value_or (true); });
}
} // namespace tarvo::ui::panel
