/*
 * Computes the editor's rectangles from its size. The bar is settled first because the panel is
 * scaled and centred in the height it leaves, and the project window is then inset in the panel by
 * six percent a side.
 */
#include "ui/editor/PanelLayout.h"

#include "ui/editor/PanelControls.h"

#include <cmath>

namespace tarvo::ui
{
namespace
{
// Nearest integer, halves to the even neighbour.
int roundEven (double v) { return (int) std::nearbyint (v); }
} // namespace

PanelLayout PanelLayout::forSize (int w, int h, bool windowControls)
{
    PanelLayout l;
    const int natural = windowControls ? kBarWidthWithWindowControls : kBarWidth;
    l.barScale = std::min ((float) w / (float) natural, 1.0f);
    // A narrow editor keeps the natural width here, since barScale shrinks the bar afterwards.
    l.barBounds = { 0, 0, w < natural ? natural : w, kBarHeightUnits };
    l.barHeight = std::min (roundEven (kBarHeightUnits * (double) l.barScale), h);

    l.scale = std::min ((float) (h - l.barHeight) / (float) p2::kPanelHeight, (float) w / (float) p2::kPanelWidth);
    const int pw = roundEven (p2::kPanelWidth * (double) l.scale);
    const int ph = roundEven (p2::kPanelHeight * (double) l.scale);
    // For 1350 x 790 without window controls the bar is 42 high and the panel 1350 x 745 at y = 42
    // + 374 - 372 = 44.
    l.panel = { w / 2 - pw / 2, l.barHeight + (h - l.barHeight) / 2 - ph / 2, pw, ph };

    const int mx = roundEven (0.06 * pw), my = roundEven (0.06 * ph);
    l.projectWindow = { l.panel.getX() + mx, l.panel.getY() + my, std::max (pw - 2 * mx, 0), std::max (ph - 2 * my, 0) };
    return l;
}

juce::Point<int> PanelLayout::openingSize()
{
    return { roundEven (p2::kPanelWidth * (double) kOpeningScale),
             roundEven (p2::kPanelHeight * (double) kOpeningScale) + kBarHeightUnits };
}
} // namespace tarvo::ui
