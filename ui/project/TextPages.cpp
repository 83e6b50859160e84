/*
 * Breaks a text into lines for the box's width, groups them into pages by its height, and gives
 * each page a time from its length, from which the page due at a given moment is found.
 */
#include "ui/project/TextPages.h"

#include "ui/TextFit.h"

#include <algorithm>

namespace tarvo::ui::project
{
TextPages::TextPages (const juce::String& text, juce::Rectangle<int> box, const juce::Font& font, int lineHeight)
{
    if (box.getWidth() <= 0 || text.isEmpty())
        return;
    const auto lines = fitLines (text, font, box.getWidth());
    const int perPage = std::max (1, box.getHeight() / std::max (1, lineHeight));
    for (int i = 0; i < lines.size(); i += perPage)
    {
        juce::StringArray page;
        for (int k = i; k < std::min (i + perPage, lines.size()); ++k)
            page.add (lines[k]);
        pages.push_back (page);
    }
}

int TextPages::pageMs (const juce::StringArray& lines) noexcept
{
    int chars = 0;
    for (const auto& line : lines)
        chars += line.length();
    return std::max (kMinPageMs, chars * kMsPerChar);
}

int TextPages::readingMs() const noexcept
{
    int ms = 0;
    for (const auto& p : pages)
        ms += pageMs (p);
    return ms;
}

int TextPages::pageAt (int elapsedMs, bool again) const noexcept
{
    if (pages.empty())
        return 0;
    const int total = readingMs();
    // The total can't be zero here, as each page lasts at least kMinPageMs.
    int t = again ? elapsedMs % total : elapsedMs;
    for (int i = 0; i < count(); ++i)
    {
        // With pages of 1500 and 2400 ms, 2000 leaves 500 after the first, so the second shows.
        t -= pageMs (pages[(size_t) i]);
        if (t < 0)
            return i;
    }
    return count() - 1;
}
} // namespace tarvo::ui::project
