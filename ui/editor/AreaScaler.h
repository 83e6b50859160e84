#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace tarvo::ui
{
// Scales an RGB picture down row by row as its rows come, each pixel of the smaller
// picture the mean of the source area it covers (a source pixel across the edge of
// two is shared out by the part in each), so that the source never has to be whole
// in memory. Any thread, one scaler per thread.
class AreaScaler
{
public:
    // The target is an RGB picture no wider and no taller than the source.
    AreaScaler (int sourceWidth, int sourceHeight, juce::Image& target);

    // The source's rows, top first, sourceHeight of them.
    void addRow (const juce::PixelRGB* row);

private:
    // Where a source pixel of a side falls on the target's side: the target pixel it
    // starts in and the share of it that falls there (the rest falls in the next).
    struct Share
    {
        int index = 0;
        float first = 1.0f;
    };
    static std::vector<Share> sharesOf (int sourceSide, int targetSide);
    void sumAcross (const juce::PixelRGB* row);
    void putRow (int y);

    juce::Image::BitmapData pixels;
    const std::vector<Share> columns, rows;
    const float norm;                      // target pixels per source pixel
    std::vector<float> across, upper, lower; // a row summed across; the target rows being summed down
    int sourceRow = 0, targetRow = 0;
};
} // namespace tarvo::ui
