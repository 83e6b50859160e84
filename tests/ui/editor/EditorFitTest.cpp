// The editor in a space its window is held at: the largest size the editor
// allows that fits, centred.
#include "EditorTestAccess.h"
#include "ui/editor/EditorFit.h"

#include <gtest/gtest.h>

using tarvo::test::EditorRig;
using tarvo::ui::centredWithin;
using tarvo::ui::largestAllowedWithin;

namespace
{
// What the editor's constrainer makes of a size, from a previous size of another shape.
juce::Point<int> constrained (juce::ComponentBoundsConstrainer& c, juce::Point<int> size, juce::Point<int> previous)
{
    juce::Rectangle<int> r (0, 0, size.x, size.y);
    c.checkBounds (r, { 0, 0, previous.x, previous.y }, {}, false, false, false, false);
    return r.getBottomRight();
}
} // namespace

TEST (EditorFit, TheLargestAllowedSizeInsideAHeldSpace)
{
    EditorRig rig;
    auto& allowed = *rig.editor->getConstrainer();
    struct Case
    {
        const char* what;
        juce::Point<int> space, size;
    };
    const Case cases[] {
        { "a 1920 x 1080 screen less the window's frame: the height decides", { 1912, 1042 }, { 1781, 1042 } },
        { "a 2600 x 1600 screen: the largest size, with room around it", { 2592, 1562 }, { 2464, 1442 } },
        { "a tall tile: the width decides", { 1000, 2000 }, { 1000, 585 } },
        { "an allowed size", { 1350, 790 }, { 1350, 790 } },
        { "one pixel short of it", { 1350, 789 }, { 1348, 789 } },
        { "below the smallest size: the smallest", { 600, 300 }, { 844, 494 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto size = largestAllowedWithin (allowed, c.space);
        EXPECT_EQ (size.toString(), c.size.toString());
        // The editor keeps it whatever shape it had before, so the window needs no other size.
        for (const auto previous : { c.space, juce::Point<int> (1350, 790), juce::Point<int> (844, 900) })
            EXPECT_EQ (constrained (allowed, size, previous).toString(), size.toString()) << "from " << previous.toString();
    }
}

TEST (EditorFit, CentredInTheSpaceAndFromItsEdgeWhenLonger)
{
    struct Case
    {
        juce::Rectangle<int> area;
        juce::Point<int> size;
        juce::Rectangle<int> placed;
    };
    const Case cases[] {
        { { 4, 4, 1912, 1072 }, { 1789, 1072 }, { 65, 4, 1789, 1072 } },
        { { 0, 0, 2600, 1600 }, { 2472, 1480 }, { 64, 60, 2472, 1480 } },
        { { 4, 4, 592, 292 }, { 852, 532 }, { 4, 4, 852, 532 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (centredWithin (c.area, c.size).toString(), c.placed.toString()) << c.area.toString();
}
