#include "machines/TypedText.h"

#include <cmath>
#include <cstring>
#include <string>

namespace tarvo::typed
{
namespace
{
// Byte-wise over the UTF-8 text: numbers and the characters around them are ASCII.
struct Scan
{
    std::string s;

    char at (std::size_t i) const { return i < s.size() ? s[i] : '\0'; }
    bool digit (std::size_t i) const { return at (i) >= '0' && at (i) <= '9'; }

    bool infinite (std::size_t i) const
    {
        const std::size_t n = std::strlen (words::kInfinite);
        return i + n <= s.size() && juce::String (s.data() + i, n).equalsIgnoreCase (words::kInfinite);
    }

    std::size_t blanks (std::size_t i) const
    {
        while (at (i) == ' ' || at (i) == '\t')
            ++i;
        return i;
    }

    // A thousands separator at i: a comma, then a group of exactly three digits.
    bool separator (std::size_t i) const
    {
        return at (i) == ',' && digit (i + 1) && digit (i + 2) && digit (i + 3) && ! digit (i + 4);
    }

    // The end of the digits at i grouped in thousands ("12,000", "1,000,000"), or i when they
    // are not: one to three digits, not starting with 0, then groups only.
    std::size_t groupedEnd (std::size_t i) const
    {
        std::size_t j = i;
        while (digit (j))
            ++j;
        if (j == i || j - i > 3 || at (i) == '0' || ! separator (j))
            return i;
        while (separator (j))
            j += 4;
        return j;
    }

    // A decimal point, or a decimal comma between digits ("1,5", "1,63") where no thousands go
    // before. A comma before exactly three digits is never a decimal comma.
    bool point (std::size_t i, bool grouped) const
    {
        if (at (i) == '.')
            return true;
        return ! grouped && at (i) == ',' && i > 0 && digit (i - 1) && digit (i + 1) && ! separator (i);
    }

    // The end of an unsigned decimal or "INF" at i, or 0 when none starts there.
    std::size_t unsignedEnd (std::size_t i) const
    {
        if (infinite (i))
            return i + std::strlen (words::kInfinite);
        std::size_t j = groupedEnd (i);
        const bool grouped = j > i;
        while (digit (j))
            ++j;
        if (point (j, grouped) && (j > i || digit (j + 1)))
            for (++j; digit (j); ++j) {}
        return j > i ? j : 0;
    }

    double unsignedValue (std::size_t from, std::size_t to) const
    {
        if (infinite (from))
            return HUGE_VAL;
        const juce::String text (s.data() + from, to - from);
        const bool grouped = groupedEnd (from) > from;
        return (grouped ? text.removeCharacters (",") : text.replaceCharacter (',', '.')).getDoubleValue();
    }
};

struct Found
{
    std::size_t end;
    double value;
    bool fraction = false;
};

// The signed number at i, divided by a "/ b" that follows it; NaN for a division by zero.
std::optional<Found> numberAt (const Scan& scan, std::size_t i)
{
    const char sign = scan.at (i);
    const std::size_t from = sign == '-' || sign == '+' ? i + 1 : i;
    const std::size_t end = scan.unsignedEnd (from);
    if (end == 0)
        return std::nullopt;
    Found found { end, scan.unsignedValue (from, end) };
    const std::size_t slash = scan.blanks (end);
    if (scan.at (slash) == '/')
    {
        const std::size_t below = scan.blanks (slash + 1);
        if (const std::size_t belowEnd = scan.unsignedEnd (below))
        {
            const double divisor = scan.unsignedValue (below, belowEnd);
            found = { belowEnd, divisor == 0.0 ? std::nan ("") : found.value / divisor, true };
        }
    }
    if (sign == '-')
        found.value = -found.value;
    return found;
}

juce::String textOf (const Scan& scan, std::size_t from, std::size_t to)
{
    return juce::String::fromUTF8 (scan.s.data() + from, (int) (to - from)).trim();
}
} // namespace

std::optional<Number> numberIn (const juce::String& text)
{
    const Scan scan { text.toStdString() };
    for (std::size_t i = 0; i < scan.s.size(); ++i)
        if (const auto found = numberAt (scan, i))
        {
            if (std::isnan (found->value))
                return std::nullopt;
            return Number { found->value, textOf (scan, 0, i), textOf (scan, found->end, scan.s.size()), found->fraction };
        }
    return std::nullopt;
}

bool same (const juce::String& a, const juce::String& b)
{
    return a.trim().equalsIgnoreCase (b.trim());
}

std::optional<double> inUnit (const juce::String& text, const words::Unit& unit, const char* prefix)
{
    const auto n = numberIn (text);
    if (! n || ! (n->before.isEmpty() || (prefix != nullptr && same (n->before, prefix))))
        return std::nullopt;
    if (n->after.isEmpty())
        return n->value;
    for (int w = 0; w < unit.count; ++w)
        if (same (n->after, unit.words[w].word))
            return n->value * unit.words[w].scale;
    return std::nullopt;
}
} // namespace tarvo::typed
