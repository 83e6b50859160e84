#include "ui/project/SampleDrawing.h"

namespace tarvo::ui::project::sampledrawing
{
namespace
{
constexpr int kTitleAbove = 28, kBand = 28, kLine = 22, kLabel = 70, kInset = 6;
} // namespace

juce::Rectangle<int> box (int x, int y, int width, int height) { return { x, y, std::max (0, width), height }; }

void drawLeft (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, float size, juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (projectFont (size, true));
    g.drawText (text, area, juce::Justification::centredLeft, true);
}

void fillChosenRow (juce::Graphics& g, const Theme& theme, juce::Rectangle<int> row)
{
    g.setColour (theme.ink);
    g.fillRect (row.getX(), row.getY() + 1, row.getWidth(), row.getHeight() - 2);
}

void paintDetail (juce::Graphics& g, const Theme& theme, juce::Rectangle<int> panel, const sampletexts::Detail& detail)
{
    const int x = panel.getX(), w = panel.getWidth(), labelWidth = std::min (kLabel, w);
    auto rest = panel;
    const auto band = rest.removeFromTop (kBand);
    g.setColour (theme.ink);
    g.fillRect (band);
    drawLeft (g, detail.head, box (x + kInset, band.getY(), w - 2 * kInset, band.getHeight()), 16.0f, theme.background);
    for (const auto& line : detail.lines)
    {
        rest.removeFromTop (line.gapBefore);
        const auto r = rest.removeFromTop (kLine);
        if (line.fullWidth)
        {
            drawLeft (g, line.value, box (x + kInset, r.getY(), w - 2 * kInset, r.getHeight()), 14.0f, theme.ink);
            continue;
        }
        drawLeft (g, line.label, box (x + kInset, r.getY(), labelWidth - 2 * kInset, r.getHeight()), 16.0f, theme.ink);
        drawLeft (g, line.value, box (x + kInset + labelWidth, r.getY(), w - labelWidth - 2 * kInset, r.getHeight()),
                  14.0f, theme.ink);
    }
}

juce::Rectangle<int> lineAcross (juce::Rectangle<int> list, juce::Rectangle<int> panel, int y)
{
    return box (list.getX() + kInset, y, panel.getRight() - list.getX() - 2 * kInset, kLine);
}

void paintTitle (juce::Graphics& g, const Theme& theme, juce::Rectangle<int> list, juce::Rectangle<int> panel,
                 const juce::String& title)
{
    drawLeft (g, title, lineAcross (list, panel, list.getY() - kTitleAbove), 16.0f, theme.ink);
}
} // namespace tarvo::ui::project::sampledrawing
