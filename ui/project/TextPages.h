#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace tarvo::ui::project
{
// A text too long for its box, cut into pages that each fit it: lines broken at
// spaces (a word wider than the box between its characters), as many lines a page
// as the box holds. Each page shows for a time that follows its length, so the
// whole text can be read. Message thread.
class TextPages
{
public:
    static constexpr int kMsPerChar = 60;   // about 16 characters a second
    static constexpr int kMinPageMs = 1500;

    TextPages() = default;
    // The pages of the text in the box, with the lines `lineHeight` apart.
    TextPages (const juce::String& text, juce::Rectangle<int> box, const juce::Font& font, int lineHeight);

    int count() const noexcept { return (int) pages.size(); }
    const juce::StringArray& page (int i) const { return pages[(size_t) i]; }
    // The time every page takes to read, one after the other.
    int readingMs() const noexcept;
    // The page shown `elapsedMs` after the first one showed: the last one once all were
    // read, unless `again`, when the pages go round again.
    int pageAt (int elapsedMs, bool again) const noexcept;

    static int pageMs (const juce::StringArray& lines) noexcept;

private:
    std::vector<juce::StringArray> pages;
};
} // namespace tarvo::ui::project
