/*
 * Fits the layout to the window and converts between their pixels with the scale that fit last
 * set.
 */
#include "ui/project/ProjectSheet.h"

namespace tarvo::ui::project
{
void Sheet::fit (int width, int height, Page shown, int bankShown)
{
    scale = sheetScale (width, height);
    // A window of 594 x 655 has scale 0.5 and a sheet of 1188 x 1310.
    area = { juce::roundToInt ((float) width / scale), juce::roundToInt ((float) height / scale) };
    zones = layOut (area.getWidth(), area.getHeight(), shown, bankShown);
}

juce::Rectangle<int> Sheet::toWindow (juce::Rectangle<int> r) const
{
    // Rounded outward, so partly covered pixels are included.
    return r.toFloat().transformedBy (transform()).getSmallestIntegerContainer();
}

juce::Point<int> Sheet::toSheet (juce::Point<int> p) const
{
    return p.toFloat().transformedBy (transform().inverted()).roundToInt();
}
} // namespace tarvo::ui::project
