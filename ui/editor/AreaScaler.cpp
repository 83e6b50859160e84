/*
 * Averages a picture down in one pass, keeping only three summed rows in memory. The constructor
 * works out which target pixel each source column and row starts in and how much of it falls
 * there. addRow spreads one source row across with sumAcross, adds it to the sums of the current
 * and the next target row, and has putRow write a target row once it is complete. Rows have to
 * come top first, because both row counters only move forward.
 */
#include "ui/editor/AreaScaler.h"

#include <algorithm>

namespace tarvo::ui
{
namespace
{
// Adding 0.5 before the cut to int rounds to nearest, so 127.6 becomes 128; the min stops a sum
// just over 255 from wrapping round in the byte.
juce::uint8 channel (float sum, float norm) { return (juce::uint8) std::min (255, (int) (sum * norm + 0.5f)); }

void addWeighted (float* to, const float* from, size_t n, float weight)
{
    for (size_t i = 0; i < n; ++i)
        to[i] += from[i] * weight;
}
} // namespace

// The norm turns a sum into a mean: from 300 by 200 to 100 by 100 it is 1/6, as each target pixel
// gathers the area of six source pixels.
AreaScaler::AreaScaler (int sourceWidth, int sourceHeight, juce::Image& target)
    : pixels (target, juce::Image::BitmapData::writeOnly),
      columns (sharesOf (sourceWidth, target.getWidth())),
      rows (sharesOf (sourceHeight, target.getHeight())),
      norm ((float) target.getWidth() * (float) target.getHeight() / ((float) sourceWidth * (float) sourceHeight)),
      across ((size_t) target.getWidth() * 3 + 3), // a last share of nothing falls past the end
      upper (across.size()),
      lower (across.size())
{
    jassert (target.getFormat() == juce::Image::RGB && sourceWidth >= target.getWidth() && sourceHeight >= target.getHeight());
}

// Source pixel i spans [i m, (i + 1) m) and target pixel j spans [j n, (j + 1) n), in
// units of one n-th of a source pixel; with m <= n a source pixel meets at most two.
std::vector<AreaScaler::Share> AreaScaler::sharesOf (int n, int m)
{
    std::vector<Share> shares ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        // With n 3 and m 2, source pixel 1 spans 2 to 4 and the edge is at 3, so half of it goes
        // to target 0 and half to target 1. The 64-bit product keeps large sides from overflowing.
        const auto start = (std::int64_t) i * m, end = start + m;
        const auto index = (int) (start / n);
        const auto edge = (std::int64_t) (index + 1) * n;
        shares[(size_t) i] = { index, end <= edge ? 1.0f : (float) (edge - start) / (float) m };
    }
    return shares;
}

void AreaScaler::sumAcross (const juce::PixelRGB* row)
{
    std::fill (across.begin(), across.end(), 0.0f);
    for (size_t x = 0; x < columns.size(); ++x)
    {
        const auto [index, first] = columns[x];
        const float r = row[x].getRed(), g = row[x].getGreen(), b = row[x].getBlue(), rest = 1.0f - first;
        auto* to = &across[(size_t) index * 3];
        to[0] += r * first;
        to[1] += g * first;
        to[2] += b * first;
        to[3] += r * rest;
        to[4] += g * rest;
        to[5] += b * rest;
    }
}

void AreaScaler::addRow (const juce::PixelRGB* row)
{
    if (sourceRow >= (int) rows.size())
        return;
    const auto [index, first] = rows[(size_t) sourceRow++];
    // This source row starts in the next target row, so upper is complete. Since the target is no
    // taller than the source, the index grows by at most one per row and a single step is enough.
    if (index > targetRow)
    {
        putRow (targetRow++);
        std::swap (upper, lower);
        std::fill (lower.begin(), lower.end(), 0.0f);
    }
    sumAcross (row);
    addWeighted (upper.data(), across.data(), across.size(), std::min (first, 1.0f));
    if (first < 1.0f)
        addWeighted (lower.data(), across.data(), across.size(), 1.0f - first);
    // No later row will come to push the last target row out, so it is written here.
    if (sourceRow == (int) rows.size())
        putRow (targetRow);
}

void AreaScaler::putRow (int y)
{
    auto* out = reinterpret_cast<juce::PixelRGB*> (pixels.getLinePointer (y));
    for (size_t x = 0; x < (upper.size() - 3) / 3; ++x)
        out[x].setARGB (0xff, channel (upper[3 * x], norm), channel (upper[3 * x + 1], norm), channel (upper[3 * x + 2], norm));
}
} // namespace tarvo::ui
