// The editor's layout at its opening, smallest and largest sizes.
#include "ui/editor/PanelLayout.h"

#include <gtest/gtest.h>

using tarvo::ui::PanelLayout;

TEST (PanelLayout, SizesFromSmallestToLargest)
{
    struct Case
    {
        int w, h;
        float barScale;
        int barHeight;
        float scale;
        juce::Rectangle<int> panel, project;
        int barWidth;
    };
    // At 1350 wide the bar is scaled by 1350 / 1418, so its 44 units become 41.9, rounded to 42.
    // The panel's 745 pixels leave 3 of the remaining 748 spare, and half of them moves its top to
    // 44.
    const Case cases[] = {
        { 1350, 790, 1350.0f / 1418.0f, 42, 1350.0f / 1688.0f, { 0, 44, 1350, 745 }, { 81, 89, 1188, 655 }, 1418 },
        { 844, 494, 844.0f / 1418.0f, 26, 0.5f, { 0, 27, 844, 466 }, { 51, 55, 742, 410 }, 1418 },
        { 2532, 1442, 1.0f, 44, 1.5f, { 0, 44, 2532, 1398 }, { 152, 128, 2228, 1230 }, 2532 },
    };
    for (const auto& c : cases)
    {
        const auto l = PanelLayout::forSize (c.w, c.h, false);
        EXPECT_FLOAT_EQ (l.barScale, c.barScale) << c.w;
        EXPECT_EQ (l.barHeight, c.barHeight) << c.w;
        // The bar's bounds are in its own unscaled units: 1418 wide for the two smaller windows.
        // Its scale stops at 1, so in the widest window the bar grows to 2532 units instead.
        EXPECT_EQ (l.barBounds, juce::Rectangle<int> (0, 0, c.barWidth, 44)) << c.w;
        EXPECT_NEAR (l.scale, c.scale, 1e-6) << c.w;
        EXPECT_EQ (l.panel, c.panel) << c.w;
        EXPECT_EQ (l.projectWindow, c.project) << c.w;
    }
}

TEST (PanelLayout, OpeningSizeAndWindowControls)
{
    EXPECT_EQ (PanelLayout::openingSize(), juce::Point<int> (1350, 790));
    const auto l = PanelLayout::forSize (1350, 790, true);
    // Window controls widen the bar from 1418 to 1544 units, so it shrinks further at the same
    // window width: 44 * 1350 / 1544 is 38.5, giving 38.
    EXPECT_FLOAT_EQ (l.barScale, 1350.0f / 1544.0f);
    EXPECT_EQ (l.barBounds.getWidth(), 1544);
    EXPECT_EQ (l.barHeight, 38);
}

TEST (PanelLayout, TallWindowCentresThePanelBelowTheBar)
{
    const auto l = PanelLayout::forSize (1000, 2000, false);
    EXPECT_EQ (l.panel.getWidth(), 1000);
    EXPECT_EQ (l.panel.getCentreY(), l.barHeight + (2000 - l.barHeight) / 2);
    // A window smaller than the bar must still give a bar that fits and no negative width.
    const auto tiny = PanelLayout::forSize (10, 5, false);
    EXPECT_LE (tiny.barHeight, 5);
    EXPECT_GE (tiny.projectWindow.getWidth(), 0);
}
