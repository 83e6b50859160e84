#pragma once

#include "ui/editor/LcdScreen.h"

#include <juce_core/juce_core.h>

namespace tarvo::test
{
// A region of the raster as text rows: '.' off, '+' dim, '#' bright.
inline juce::String grid (const lcd::Screen& s, int x, int y, int w, int h)
{
    juce::String out;
    for (int row = y; row < y + h; ++row)
    {
        for (int col = x; col < x + w; ++col)
            out << (s.pixel (col, row) == 2 ? "#" : s.pixel (col, row) == 1 ? "+" : ".");
        out << "\n";
    }
    return out;
}

inline int litCount (const lcd::Screen& s)
{
    int n = 0;
    for (auto p : s.pixels())
        n += p != 0 ? 1 : 0;
    return n;
}
} // namespace tarvo::test
