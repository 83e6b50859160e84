/*
 * Places the pattern export's progress bar and words its outcome. The bar's area is cut from the
 * top of the summary's area or of the whole third column, so it follows the layout without a zone
 * of its own.
 */
#include "ui/project/PresetsExport.h"

#include "ui/project/PageExport.h"

namespace tarvo::ui::project
{
namespace
{
constexpr int kBarHeight = 30;
// From the name field's bottom to the summary: the two button rows and their gaps.
constexpr int kSummaryOffset = 88;
} // namespace

juce::String patternExportMessage (const OfflineRenderer::Result& r)
{
    if (! r.ok)
        return "EXPORT: " + (r.message.isNotEmpty() ? r.message : juce::String ("FAILED"));
    return exportedText (juce::String (r.seconds, 2) + " s", r.peak, r.file,
                         clippedSuffix (r.clipped) + (r.truncated ? "  TRUNCATED (tail hit the cap)" : ""));
}

juce::Rectangle<int> saveSummaryArea (const Layout& zones)
{
    const auto& column = zones.soundColumn;
    const int y = zones.nameField.getBottom() + kSummaryOffset;
    return { column.getX(), y, column.getWidth(), std::max (column.getBottom() - y, 0) };
}

juce::Rectangle<int> exportBarArea (const Layout& zones)
{
    const auto area = zones.patchSummary ? saveSummaryArea (zones) : zones.soundColumn;
    // In an area only 20 high the bar is 20 high instead of 30, so it does not reach below the
    // column.
    return area.withHeight (std::min (kBarHeight, area.getHeight()));
}
} // namespace tarvo::ui::project
