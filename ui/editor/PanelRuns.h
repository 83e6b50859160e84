#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tarvo::ui::runs
{
// The panel pictures' embedded form: an RGB picture as runs along its rows, so
// that it decodes at the speed of filling its pixels.
//
// "TPR1", width and height (32-bit little-endian), then for each row, ops until
// the row is full: a varint n, then the pixel (red, green, blue) repeated n / 2 + 1
// times when n is odd, else n / 2 + 1 pixels as they come. A run never crosses a row.

// The picture's pixels as runs (alpha is dropped).
juce::MemoryBlock encode (const juce::Image& picture);

// The RGB picture of encoded data; invalid for data that is not whole and exact.
juce::Image decode (const void* data, size_t size);

// The same picture scaled down to the target size, each pixel the mean of the area
// it covers (where the target is at most half the size: of the two-by-two block means),
// made without the whole picture in memory; invalid for data that is not whole and
// exact and for a target larger than the picture.
juce::Image decodeScaled (const void* data, size_t size, int targetWidth, int targetHeight);
} // namespace tarvo::ui::runs
