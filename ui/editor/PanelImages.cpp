#include "ui/editor/PanelImages.h"

#include "TarvoPanels.h"
#include "ui/editor/PanelControls.h"
#include "ui/editor/PanelRuns.h"

namespace tarvo::ui
{
namespace
{
struct Runs
{
    const char* data;
    size_t size;
};

Runs runsOf (bool dark)
{
    return dark ? Runs { TarvoPanels::panel_p2_sombre_runs, (size_t) TarvoPanels::panel_p2_sombre_runsSize }
                : Runs { TarvoPanels::panel_p2_clair_runs, (size_t) TarvoPanels::panel_p2_clair_runsSize };
}

// The cached image under this key when it has this size (keys of two pictures may meet),
// else what `make` gives, cached when valid.
template <typename Make>
juce::Image cached (juce::int64 key, int w, int h, Make&& make)
{
    auto image = juce::ImageCache::getFromHashCode (key);
    if (image.isValid() && image.getWidth() == w && image.getHeight() == h)
        return image;
    image = make();
    if (image.isValid())
        juce::ImageCache::addImageToCache (image, key);
    return image;
}
} // namespace

juce::Image panelImage (bool dark)
{
    const auto runs = runsOf (dark);
    return cached ((juce::int64) (juce::pointer_sized_int) runs.data, 2 * p2::kPanelWidth, 2 * p2::kPanelHeight,
                   [&runs] { return runs::decode (runs.data, runs.size); });
}

juce::Image panelImageAt (bool dark, int w, int h)
{
    const auto runs = runsOf (dark);
    const auto key = (juce::int64) (juce::pointer_sized_int) runs.data ^ ((juce::int64) w << 48) ^ ((juce::int64) h << 32);
    return cached (key, w, h, [&] {
        auto image = runs::decodeScaled (runs.data, runs.size, w, h);
        if (! image.isValid())
        {
            const auto whole = panelImage (dark);
            if (whole.isValid())
                image = whole.rescaled (w, h, juce::Graphics::highResamplingQuality);
        }
        return image;
    });
}
} // namespace tarvo::ui
