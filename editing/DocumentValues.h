#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <limits>

// Reading numbers back from stored documents: attributes read as the framework
// reads them, except that a long run of digits saturates instead of wrapping.
namespace tarvo::document
{
// Leading spaces, an optional '-', then digits up to the first other character
// ("12ab" reads 12, "x" reads 0); beyond the int range the nearest limit.
inline int readInt (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';
    if (negative)
        ++p;
    long long v = 0;
    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
        v = std::min (v * 10 + (c - '0'), (long long) std::numeric_limits<int>::max() + 1);
    v = negative ? -v : std::min (v, (long long) std::numeric_limits<int>::max());
    return (int) v;
}

inline int intAttribute (const juce::XmlElement& e, const char* name, int whenMissing)
{
    return e.hasAttribute (name) ? readInt (e.getStringAttribute (name)) : whenMissing;
}

inline int clampedInt (const juce::XmlElement& e, const char* name, int whenMissing, int low, int high)
{
    return std::clamp (intAttribute (e, name, whenMissing), low, high);
}

// A number clamped to low..high; one that is not finite gives low.
inline double clampedDouble (const juce::XmlElement& e, const char* name, double whenMissing, double low, double high)
{
    const double v = e.getDoubleAttribute (name, whenMissing);
    return std::isfinite (v) ? std::clamp (v, low, high) : low;
}
} // namespace tarvo::document
