#include "ui/editor/PanelImages.h"

#include "TarvoPanels.h"
#include "ui/editor/PanelRuns.h"

namespace tarvo::ui
{
juce::Image panelImage (bool dark)
{
    const auto* data = dark ? TarvoPanels::panel_p2_sombre_runs : TarvoPanels::panel_p2_clair_runs;
    const auto size = dark ? TarvoPanels::panel_p2_sombre_runsSize : TarvoPanels::panel_p2_clair_runsSize;
    const auto key = (juce::int64) (juce::pointer_sized_int) data;
    auto image = juce::ImageCache::getFromHashCode (key);
    if (! image.isValid())
    {
        image = runs::decode (data, (size_t) size);
        if (image.isValid())
            juce::ImageCache::addImageToCache (image, key);
    }
    return image;
}
} // namespace tarvo::ui
