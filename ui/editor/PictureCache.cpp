/*
 * Keeps pictures in a vector ordered by last use: a hit is rotated to the front, a new one is
 * inserted there and the last one drops out.
 */
#include "ui/editor/PictureCache.h"

#include <algorithm>

namespace tarvo::ui
{
PictureCache::PictureCache (int n) : capacity ((size_t) std::max (1, n))
{
    // One spare place, because insertion comes before the removal.
    kept.reserve (capacity + 1);
}

juce::Image PictureCache::get (bool dark, int w, int h, const std::function<juce::Image()>& make)
{
    const auto found = std::find_if (kept.begin(), kept.end(),
                                     [&] (const Entry& e) { return e.dark == dark && e.w == w && e.h == h; });
    if (found != kept.end())
    {
        std::rotate (kept.begin(), found, found + 1);
        return kept.front().picture;
    }
    ++makes;
    // make may call get and change kept, so the found iterator must not be used after this.
    auto picture = make();
    if (! picture.isValid())
        return picture;
    kept.insert (kept.begin(), { dark, w, h, picture });
    if (kept.size() > capacity)
        kept.pop_back();
    return picture;
}

size_t PictureCache::bytes() const
{
    size_t sum = 0;
    for (const auto& e : kept)
    {
        const juce::Image::BitmapData pixels (e.picture, juce::Image::BitmapData::readOnly);
        sum += (size_t) pixels.lineStride * (size_t) pixels.height;
    }
    return sum;
}
} // namespace tarvo::ui
