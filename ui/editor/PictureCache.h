#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace tarvo::ui
{
// Pictures by theme and size, the last used first: at most `capacity` of them,
// whatever sizes are asked, the least recently used one leaving for a new one.
// Message thread.
class PictureCache
{
public:
    explicit PictureCache (int capacity);

    // The picture of this theme and size when kept (it becomes the last used), else
    // what `make` gives, kept when valid. `make` may ask this cache for another picture.
    juce::Image get (bool dark, int w, int h, const std::function<juce::Image()>& make);

    int count() const noexcept { return (int) kept.size(); }
    // The pixel bytes of the pictures kept.
    size_t bytes() const;
    // The pictures made through `get` so far.
    int made() const noexcept { return makes; }

private:
    struct Entry
    {
        bool dark;
        int w, h;
        juce::Image picture;
    };

    const size_t capacity;
    std::vector<Entry> kept; // the last used first
    int makes = 0;
};
} // namespace tarvo::ui
