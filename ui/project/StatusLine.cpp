/*
 * Times the status text and picks the lines to draw. say() cuts the text into pages and restarts
 * one elapsed time, countDown() moves that time on, and shownLines() uses it to find the page that
 * paint() draws. The pages depend on the zone as well as the text, so setZone() cuts them again.
 */
#include "ui/project/StatusLine.h"

#include "ui/project/PageText.h"

namespace tarvo::ui::project
{
namespace
{
// A text too long for one line takes two lines of the smaller size, else pages of them.
constexpr float kTextSize = 16.0f, kWrappedSize = 14.0f;
constexpr int kPageLineHeight = 15;

juce::Font lineFont() { return projectFont (kTextSize, true); }
juce::Font pageFont() { return projectFont (kWrappedSize, true); }

bool fitsLine (const juce::String& text, juce::Rectangle<int> zone)
{
    // An empty zone counts as fitting, so no pages are cut before there is a width to cut them to.
    return zone.isEmpty() || fitsWhole (text, zone, lineFont()) || fitsWhole (text, zone, pageFont());
}
} // namespace

void StatusLine::setZone (juce::Rectangle<int> zone)
{
    if (zone == lineZone)
        return;
    lineZone = zone;
    cutPages (text());
    // Time already shown counts: new pages that take 5000 ms, with 2000 gone, need 3000 more.
    if (! held)
        message.keepAtLeast (textPages.readingMs() - elapsedMs);
}

void StatusLine::say (const juce::String& text)
{
    held = false;
    elapsedMs = 0;
    // Cut first, since the reading time passed on the next line comes from the new pages.
    cutPages (text);
    message.say (text, textPages.readingMs());
}

void StatusLine::cutPages (const juce::String& t)
{
    textPages = fitsLine (t, lineZone) ? TextPages() : TextPages (t, lineZone, pageFont(), kPageLineHeight);
}

void StatusLine::countDown (int ms)
{
    if (text().isEmpty())
        return;
    // Runs for a held text too, as it turns the pages; just the expiry below is skipped.
    elapsedMs += ms;
    if (! held)
        message.countDown (ms);
    // The text has just run out. Its pages must go with it, or shownLines() would go on showing
    // them in place of the idle text.
    if (text().isEmpty())
        cutPages ({});
}

juce::StringArray StatusLine::shownLines() const
{
    if (textPages.count() == 0)
        return juce::StringArray (text().isEmpty() ? juce::String (kIdleText) : text());
    return textPages.page (textPages.pageAt (elapsedMs, held));
}

void StatusLine::paint (juce::Graphics& g, const Theme& theme, juce::Rectangle<int> zone) const
{
    const auto lines = shownLines();
    if (textPages.count() == 0)
    {
        const auto& shown = lines[0];
        const auto font = lineFont();
        drawBoxedText (g, shown, zone, fitsWhole (shown, zone, font) ? font : pageFont(), theme.ink,
                       juce::Justification::centredLeft);
        return;
    }
    g.setColour (theme.ink);
    g.setFont (pageFont());
    // Centres the block: three lines make 45 pixels and start 22 above the middle.
    int y = zone.getCentreY() - lines.size() * kPageLineHeight / 2;
    for (const auto& line : lines)
    {
        g.drawText (line, zone.getX(), y, zone.getWidth(), kPageLineHeight, juce::Justification::centredLeft, false);
        y += kPageLineHeight;
    }
}
} // namespace tarvo::ui::project
