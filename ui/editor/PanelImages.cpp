#include "ui/editor/PanelImages.h"

#include "TarvoPanels.h"

namespace tarvo::ui
{
juce::Image panelImage (bool dark)
{
    return dark ? juce::ImageCache::getFromMemory (TarvoPanels::panel_p2_sombre_png, TarvoPanels::panel_p2_sombre_pngSize)
                : juce::ImageCache::getFromMemory (TarvoPanels::panel_p2_clair_png, TarvoPanels::panel_p2_clair_pngSize);
}
} // namespace tarvo::ui
