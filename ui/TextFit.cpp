#include "ui/TextFit.h"

#include <cmath>
#include <optional>

namespace tarvo::ui
{
namespace
{
// Widths this close to a limit are measured again whole, so that a sum of advances
// and the font's own measure never disagree on which side of the limit a run falls.
constexpr float kCloseToLimit = 0.01f;
// The first start of a long text measured when only its start matters.
constexpr int kFirstStartChars = 16;

std::vector<juce::juce_wchar> charsOf (const juce::String& text)
{
    std::vector<juce::juce_wchar> chars;
    chars.reserve (text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        chars.push_back (p.getAndAdvance());
    return chars;
}

bool isBreakable (juce::juce_wchar c) noexcept { return juce::CharacterFunctions::isWhitespace (c); }

// A run of characters of a measured text, from..to-1.
struct Run
{
    int from = 0, to = 0;
    bool empty() const noexcept { return to <= from; }
};

// The run without its trailing white space.
Run trimmedEnd (const MeasuredText& m, Run r)
{
    while (! r.empty() && isBreakable (m.at (r.to - 1)))
        --r.to;
    return r;
}

// Whether runs fit a width, the last answer kept: a line is asked about again for each
// blank word after it, and a run close to the width is measured whole.
class FitAnswers
{
public:
    FitAnswers (const MeasuredText& text, float width) : m (text), limit (width) {}

    bool fits (Run r)
    {
        if (r.from != asked.from || r.to != asked.to)
        {
            asked = r;
            answer = m.fits (r.from, r.to, limit);
        }
        return answer;
    }

private:
    const MeasuredText& m;
    float limit;
    Run asked { -1, -1 };
    bool answer = false;
};

int wordEnd (const MeasuredText& m, int start)
{
    while (start < m.length() && m.at (start) != ' ')
        ++start;
    return start;
}

// The lines of the text broken at its spaces, each as wide as the words allow. Each
// character is read a bounded number of times: the line's end without its trailing white
// space is kept, and a blank word (white space or nothing between two spaces) leaves it
// where it was, since the space before that word is blank too.
std::vector<Run> wrappedRuns (const MeasuredText& m, float width)
{
    std::vector<Run> lines;
    FitAnswers answers (m, width);
    Run line { 0, 0 };
    int shownEnd = 0; // where the line ends without its trailing white space
    for (int start = 0; start <= m.length();)
    {
        const Run word { start, wordEnd (m, start) };
        const int wordShownEnd = trimmedEnd (m, word).to;
        const int longerShownEnd = wordShownEnd > word.from ? wordShownEnd : shownEnd;
        if (line.empty() || ! answers.fits ({ line.from, longerShownEnd }))
        {
            if (! line.empty())
                lines.push_back ({ line.from, shownEnd });
            line = word;
            shownEnd = wordShownEnd;
        }
        else
        {
            line.to = word.to;
            shownEnd = longerShownEnd;
        }
        start = word.to + 1;
    }
    lines.push_back ({ line.from, shownEnd });
    return lines;
}

// Asks `decide` about ever longer starts of the text, each twice the one before, until it
// answers or the start is the whole text; so a long text costs about what the answer needs.
template <typename Decide>
auto onGrowingStarts (const juce::String& text, Decide&& decide)
{
    auto end = text.getCharPointer();
    int count = 0;
    for (int wanted = kFirstStartChars;; wanted *= 2)
    {
        while (count < wanted && ! end.isEmpty())
        {
            ++end;
            ++count;
        }
        const bool whole = end.isEmpty();
        if (auto answer = decide (whole ? text : juce::String (text.getCharPointer(), end), count, whole))
            return *answer;
    }
}
} // namespace

MeasuredText::MeasuredText (const juce::String& text, const juce::Font& f) : font (f), chars (charsOf (text))
{
    if (chars.empty()) // the font is not even looked up: that may mean reading the system's font list
    {
        starts.add (0.0f);
        return;
    }
    juce::Array<int> glyphs;
    glyphs.ensureStorageAllocated (length());
    starts.ensureStorageAllocated (length() + 1);
    font.getGlyphPositions (text, glyphs, starts);
    if (starts.size() == length() + 1)
        return;
    // A typeface that does not give one glyph a character: the characters side by side.
    starts.clearQuick();
    starts.add (0.0f);
    for (const auto c : chars)
        starts.add (starts.getLast() + alone (c));
}

float MeasuredText::alone (juce::juce_wchar c) const
{
    const auto found = aloneWidths.find (c);
    if (found != aloneWidths.end())
        return found->second;
    return aloneWidths[c] = font.getStringWidthFloat (juce::String::charToString (c));
}

// A character's advance includes its kerning with the next one, which the last of a run has not.
float MeasuredText::width (int from, int to) const
{
    if (to <= from)
        return 0.0f;
    return starts.getUnchecked (to - 1) - starts.getUnchecked (from) + alone (at (to - 1));
}

bool MeasuredText::fits (int from, int to, float limit) const
{
    const float w = width (from, to);
    if (std::abs (w - limit) < kCloseToLimit)
        return font.getStringWidthFloat (slice (from, to)) <= limit;
    return w <= limit;
}

int MeasuredText::fittingEnd (int from, int to, float limit) const
{
    int end = std::min (from + 1, to);
    while (end < to && fits (from, end + 1, limit))
        ++end;
    return end;
}

juce::String MeasuredText::slice (int from, int to) const
{
    if (to <= from)
        return {};
    const auto* base = chars.data();
    return juce::String (juce::CharPointer_UTF32 (base + from), juce::CharPointer_UTF32 (base + to));
}

juce::StringArray wrapAtSpaces (const juce::String& text, const juce::Font& font, int width)
{
    return wrapAtSpaces (MeasuredText (text, font), (float) width);
}

juce::StringArray wrapAtSpaces (const MeasuredText& m, float width)
{
    juce::StringArray lines;
    for (const auto& r : wrappedRuns (m, width))
        lines.add (m.slice (r.from, r.to));
    return lines;
}

juce::StringArray fitLines (const juce::String& text, const juce::Font& font, int width)
{
    return fitLines (MeasuredText (text, font), (float) width);
}

juce::StringArray fitLines (const MeasuredText& m, float limit)
{
    juce::StringArray lines;
    for (const auto& r : wrappedRuns (m, limit))
    {
        if (m.fits (r.from, r.to, limit))
        {
            lines.add (m.slice (r.from, r.to));
            continue;
        }
        for (int from = r.from; from < r.to;)
        {
            const int end = m.fittingEnd (from, r.to, limit);
            lines.add (m.slice (from, end));
            from = end;
            while (from < r.to && isBreakable (m.at (from)))
                ++from;
        }
    }
    return lines;
}

bool mayFitLines (const juce::String& text, const juce::Font& font, float width, int lines)
{
    const float limit = width * (float) (lines + 1);
    return onGrowingStarts (text, [&] (const juce::String& start, int, bool whole) -> std::optional<bool> {
        const MeasuredText m (start, font);
        float words = 0.0f;
        for (int from = 0; from < m.length();)
        {
            int to = from;
            while (to < m.length() && ! isBreakable (m.at (to)))
                ++to;
            if (to > from && ! m.fits (from, to, width))
                return false;
            words += m.width (from, to);
            from = to + 1;
        }
        if (words > limit)
            return false;
        return whole ? std::optional<bool> (true) : std::nullopt;
    });
}

// The framework curtails a line at its first character that ends past width + 1: a start
// that reaches past that point, one character more, draws the same.
juce::String lineToDraw (const juce::String& text, const juce::Font& font, float width)
{
    return onGrowingStarts (text, [&] (const juce::String& start, int count, bool whole) -> std::optional<juce::String> {
        if (whole)
            return text;
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        font.getGlyphPositions (start, glyphs, offsets);
        if (offsets.size() == count + 1 && offsets[count - 1] > width + 1.0f)
            return start;
        return std::nullopt;
    });
}

void drawLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Justification justification)
{
    g.drawText (lineToDraw (text, g.getCurrentFont(), area.getWidth()), area, justification, true);
}
} // namespace tarvo::ui
