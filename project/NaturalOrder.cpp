// The natural comparison of preset names.
#include "project/PresetOrder.h"

#include "editing/LetterCase.h"

#include <vector>

namespace tarvo
{
namespace
{
using Chars = std::vector<juce::juce_wchar>;

// Blanks and digits as the "C" locale has them, whatever locale the host set.
bool isBlank (juce::juce_wchar c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

Chars charsOf (const juce::String& s)
{
    Chars chars;
    for (auto p = s.getCharPointer(); ! p.isEmpty();)
        chars.push_back (p.getAndAdvance());
    chars.push_back (0);
    return chars;
}

// Runs that begin with "0": digit by digit, the run that ends first sorts first.
int compareLeftAligned (const juce::juce_wchar* a, const juce::juce_wchar* b)
{
    for (;; ++a, ++b)
    {
        const bool da = isDigit (*a), db = isDigit (*b);
        if (! da && ! db)
            return 0;
        if (! da || ! db)
            return da ? 1 : -1;
        if (*a != *b)
            return *a < *b ? -1 : 1;
    }
}

// Whole numbers: a longer run is larger, else the first differing digit decides.
int compareAsNumbers (const juce::juce_wchar* a, const juce::juce_wchar* b)
{
    for (int bias = 0;; ++a, ++b)
    {
        const bool da = isDigit (*a), db = isDigit (*b);
        if (! da && ! db)
            return bias;
        if (! da || ! db)
            return da ? 1 : -1;
        if (*a != *b && bias == 0)
            bias = *a < *b ? -1 : 1;
    }
}

const juce::juce_wchar* skipBlanks (const juce::juce_wchar* p)
{
    while (isBlank (*p))
        ++p;
    return p;
}

int compareCharacters (juce::juce_wchar a, juce::juce_wchar b)
{
    a = upperCase (a);
    b = upperCase (b);
    if (a == b)
        return 0;
    const bool wa = isLetterOrDigit (a), wb = isLetterOrDigit (b);
    if (wa != wb)
        return wa ? 1 : -1;
    return a < b ? -1 : 1;
}
} // namespace

int naturalCompare (const juce::String& first, const juce::String& second)
{
    const auto ca = charsOf (first), cb = charsOf (second);
    const juce::juce_wchar* a = ca.data();
    const juce::juce_wchar* b = cb.data();
    for (bool start = true;; start = false)
    {
        const bool sa = isBlank (*a), sb = isBlank (*b);
        if (! start && sa != sb)
        {
            if (*a == 0 || *b == 0)
                return *a == 0 ? -1 : 1;
            return sa ? -1 : 1;
        }
        a = skipBlanks (a);
        b = skipBlanks (b);
        if (isDigit (*a) && isDigit (*b))
            if (const int r = (*a == '0' || *b == '0') ? compareLeftAligned (a, b) : compareAsNumbers (a, b); r != 0)
                return r;
        if (const int r = compareCharacters (*a, *b); r != 0)
            return r;
        if (*a == 0)
            return 0;
        ++a, ++b;
    }
}
} // namespace tarvo
