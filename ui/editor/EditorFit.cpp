/*
 * Finds the largest editor size a constrainer accepts inside a given space, and places a size in
 * the middle of an area. The search walks the height down one pixel at a time and lets the
 * constrainer derive the width. It takes the first size that fits and that a second check leaves
 * unchanged.
 */
#include "ui/editor/EditorFit.h"

#include <cmath>

namespace tarvo::ui
{
namespace
{
// The allowed size with this height, the width following it.
juce::Point<int> fromHeight (juce::ComponentBoundsConstrainer& allowed, int width, int height)
{
    juce::Rectangle<int> r (0, 0, width, height);
    allowed.checkBounds (r, r, {}, false, false, true, false);
    return r.getBottomRight();
}

// Whether the constrainer leaves the size as it is, whichever side it adjusts.
bool kept (juce::ComponentBoundsConstrainer& allowed, juce::Point<int> size)
{
    // With no edge marked as dragged, the constrainer picks the side to adjust from the previous
    // bounds, so the size is tried against an equal, a wider and a taller one.
    for (const auto old : { juce::Rectangle<int> (0, 0, size.x, size.y), juce::Rectangle<int> (0, 0, size.x + 1, size.y),
                            juce::Rectangle<int> (0, 0, size.x, size.y + 1) })
    {
        juce::Rectangle<int> r (0, 0, size.x, size.y);
        allowed.checkBounds (r, old, {}, false, false, false, false);
        if (r.getBottomRight() != size)
            return false;
    }
    return true;
}
} // namespace

juce::Point<int> largestAllowedWithin (juce::ComponentBoundsConstrainer& allowed, juce::Point<int> space)
{
    int height = space.y;
    // Skips heights whose width could not fit: a space of 1000 by 900 at aspect 2 starts at ceil
    // (1001 / 2) = 501, not at 900.
    if (const double aspect = allowed.getFixedAspectRatio(); aspect > 0.0)
        height = std::min (height, (int) std::ceil ((space.x + 1) / aspect));
    for (; height > 0; --height)
        if (const auto size = fromHeight (allowed, space.x, height); size.x <= space.x && size.y <= space.y && kept (allowed, size))
            return size;
    return fromHeight (allowed, 1, 1);
}

juce::Rectangle<int> centredWithin (juce::Rectangle<int> area, juce::Point<int> size)
{
    const auto start = [] (int from, int length, int inner) { return from + std::max (0, (length - inner) / 2); };
    return { start (area.getX(), area.getWidth(), size.x), start (area.getY(), area.getHeight(), size.y), size.x, size.y };
}
} // namespace tarvo::ui
