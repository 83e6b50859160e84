#pragma once

#include "project/OfflineRenderer.h"
#include "ui/project/ProjectLayout.h"

namespace tarvo::ui::project
{
// The PROJECT page's pattern export: where its progress bar goes and what it says.

// "EXPORTED: " + the seconds, peak, file name, clipping, truncation and folder; "EXPORT: " + the failure.
juce::String patternExportMessage (const OfflineRenderer::Result& result);

// The save summary's area: from below the two button rows under the name
// field to the bottom of the third column.
juce::Rectangle<int> saveSummaryArea (const Layout& zones);

// The progress bar with its CANCEL button: the top of the save summary when the
// third column has room for it, else over the column's title.
juce::Rectangle<int> exportBarArea (const Layout& zones);
} // namespace tarvo::ui::project
