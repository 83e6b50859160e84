/*
 * Compares drawn pixels with expected colours for the look tests, allowing small rounding
 * differences from blending. pixelIs reads one pixel, passes it to near, and on a mismatch reports
 * the place and both colours with their alpha.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace tarvo::test
{
// Two colours within a tolerance on every channel.
inline bool near (juce::Colour a, juce::Colour b, int tolerance = 4)
{
    // The tolerance is inclusive: with 4, channel values 100 and 104 match and 100 and 105 do not.
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

inline ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected,
                                           int tolerance = 4)
{
    const auto c = image.getPixelAt (x, y);
    if (near (c, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << c.toDisplayString (true)
                                         << ", expected " << expected.toDisplayString (true);
}
} // namespace tarvo::test
