/*
 * Draws the tabs and finds the one under a point, both by using the Page value as index into
 * zones.tabs, so the order of the enum, the zones and the labels must agree.
 */
#include "ui/project/PageTabs.h"

namespace tarvo::ui::project
{
void paintTabs (juce::Graphics& g, const Theme& theme, const Layout& zones, Page shown)
{
    for (int p = 0; p < kPages; ++p)
    {
        const auto& tab = zones.tabs[(size_t) p];
        if ((Page) p == shown)
            drawInvertedBox (g, theme, tab, kTabLabels[(size_t) p], 18.0f);
        else
            drawOutlinedBox (g, theme, tab, kTabLabels[(size_t) p], 18.0f);
    }
}

std::optional<Page> tabAt (const Layout& zones, juce::Point<int> point)
{
    for (int p = 0; p < kPages; ++p)
        if (zones.tabs[(size_t) p].contains (point))
            return (Page) p;
    return std::nullopt;
}
} // namespace tarvo::ui::project
