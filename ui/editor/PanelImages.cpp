/*
 * Supplies the dark or light panel picture at a wanted pixel size, through one cache shared by the
 * process. Both getters ask that cache by theme and size and hand it a function that builds the
 * picture from the embedded runs. Sizes other than the full one are decoded to scale, with the
 * rescaled full picture as the fallback.
 */
#include "ui/editor/PanelImages.h"

#include "TarvoPanels.h"
#include "ui/editor/PanelControls.h"
#include "ui/editor/PanelRuns.h"

namespace tarvo::ui
{
namespace
{
constexpr int kPictureWidth = 2 * p2::kPanelWidth, kPictureHeight = 2 * p2::kPanelHeight;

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

// The process's cache, until the framework shuts down.
struct SharedPictures : private juce::DeletedAtShutdown
{
    // Clearing the pointer keeps panelPictures from returning a deleted cache; a later call would
    // make a new one.
    ~SharedPictures() override { instance = nullptr; }
    PictureCache cache { kKeptPanelPictures };
    static inline SharedPictures* instance = nullptr;
};
} // namespace

PictureCache& panelPictures()
{
    if (SharedPictures::instance == nullptr)
        SharedPictures::instance = new SharedPictures();
    return SharedPictures::instance->cache;
}

juce::Image panelImage (bool dark)
{
    return panelPictures().get (dark, kPictureWidth, kPictureHeight, [dark] {
        const auto runs = runsOf (dark);
        return runs::decode (runs.data, runs.size);
    });
}

juce::Image panelImageAt (bool dark, int w, int h)
{
    if (w == kPictureWidth && h == kPictureHeight)
        return panelImage (dark);
    return panelPictures().get (dark, w, h, [dark, w, h] {
        const auto runs = runsOf (dark);
        auto image = runs::decodeScaled (runs.data, runs.size, w, h);
        if (! image.isValid())
        {
            // This asks the same cache again from within a build function, so the cache has to
            // bear a nested get.
            const auto whole = panelImage (dark);
            if (whole.isValid())
                image = whole.rescaled (w, h, juce::Graphics::highResamplingQuality);
        }
        return image;
    });
}
} // namespace tarvo::ui
