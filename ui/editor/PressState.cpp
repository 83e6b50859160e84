/*
 * Keeps the held step pad and its hands in step: another hand can join a hold, and a plain press
 * can borrow the hold from an active selection, which gets its own pad back in releaseHold.
 */
#include "ui/editor/PressState.h"

namespace tarvo::ui::panel
{
void PressState::setHeldPad (int p)
{
    pad = p;
    hands.drop (Holding::pad);
}

void PressState::clearSelection()
{
    selecting = false;
    selected = 0;
    setHeldPad (-1);
    selectionPad = -1;
}

bool PressState::holdAgain (int p, const Hand& hand)
{
    if (p < 0 || p != pad || ! hands.held (Holding::pad))
        return false;
    hands.hold (hand, Holding::pad);
    return true;
}

bool PressState::letGoOfPad (const Hand& hand)
{
    const bool held = hands.holds (hand, Holding::pad);
    hands.letGo (hand, Holding::pad);
    return (held || hand.isPointer()) && ! hands.held (Holding::pad);
}

void PressState::holdPlainly (int p, const Hand& hand)
{
    // Saved only once: if the selection holds pad 2, plain presses of 5 and then 6 still give back
    // 2.
    if (selecting && selectionPad < 0)
        selectionPad = pad;
    setHeldPad (p);
    hands.hold (hand, Holding::pad);
}

void PressState::releaseHold()
{
    if (selecting && selectionPad >= 0)
    {
        pad = selectionPad;
        locked = true;
    }
    else if (! selecting)
        pad = -1;
    hands.drop (Holding::pad);
    selectionPad = -1;
}
} // namespace tarvo::ui::panel
