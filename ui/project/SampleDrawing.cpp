/*
 * Places the text and fills that both views of the SAMPLES page share. Text goes through drawLeft,
 * mostly in rectangles made by box, so narrow zones lead to empty boxes instead of negative
 * widths. The detail panel is laid out from top to bottom by cutting strips off the rectangle that
 * remains.
 */
#include "ui/project/SampleDrawing.h"

#include "ui/project/PageText.h"

namespace tarvo::ui::project::sampledrawing
{
namespace
{
// A title starts 28 above the list and is 22 high, which leaves 6 pixels between them.
constexpr int kTitleAbove = 28, kBand = 28, kLine = 22, kLabel = 70, kInset = 6;
constexpr float kValueSize = 14.0f;
} // namespace

juce::Rectangle<int> box (int x, int y, int width, int height) { return { x, y, std::max (0, width), height }; }

void drawLeft (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, float size, juce::Colour colour)
{
    drawBoxedText (g, text, area, projectFont (size, true), colour, juce::Justification::centredLeft);
}

void fillChosenRow (juce::Graphics& g, const Theme& theme, juce::Rectangle<int> row)
{
    g.setColour (theme.ink);
    g.fillRect (row.getX(), row.getY() + 1, row.getWidth(), row.getHeight() - 2);
}

// A value wider than its box goes on as many more lines below as it needs.
void paintDetail (juce::Graphics& g, const Theme& theme, juce::Rectangle<int> panel, const sampletexts::Detail& detail)
{
    const int x = panel.getX(), w = panel.getWidth(), labelWidth = std::min (kLabel, w);
    // Each strip cut from `rest` moves the next one down. When the height runs out, removeFromTop
    // gives strips 0 high, so long details do not run on below the panel.
    auto rest = panel;
    const auto band = rest.removeFromTop (kBand);
    g.setColour (theme.ink);
    g.fillRect (band);
    drawLeft (g, detail.head, box (x + kInset, band.getY(), w - 2 * kInset, band.getHeight()), 16.0f, theme.background);
    for (const auto& line : detail.lines)
    {
        rest.removeFromTop (line.gapBefore);
        // In a panel 300 wide a labelled value starts 76 from the left and is 218 wide; a
        // full-width one starts at 6 and is 288 wide.
        const int valueX = line.fullWidth ? x + kInset : x + kInset + labelWidth;
        const int valueWidth = std::max (0, line.fullWidth ? w - 2 * kInset : w - labelWidth - 2 * kInset);
        const auto pieces = wrappedLines (line.value, projectFont (kValueSize, true), valueWidth);
        for (int i = 0; i < pieces.size(); ++i)
        {
            const auto r = rest.removeFromTop (kLine);
            // The label stands beside the first piece only; the wrapped pieces below keep the
            // value's left edge.
            if (i == 0 && ! line.fullWidth)
                drawLeft (g, line.label, box (x + kInset, r.getY(), labelWidth - 2 * kInset, r.getHeight()), 16.0f, theme.ink);
            drawLeft (g, pieces[i], { valueX, r.getY(), valueWidth, r.getHeight() }, kValueSize, theme.ink);
        }
    }
}

juce::Rectangle<int> lineAcross (juce::Rectangle<int> list, juce::Rectangle<int> panel, int y)
{
    // With the list at x 20 and the panel's right edge at 1000, the line runs from 26 to 994.
    return box (list.getX() + kInset, y, panel.getRight() - list.getX() - 2 * kInset, kLine);
}

void paintTitle (juce::Graphics& g, const Theme& theme, juce::Rectangle<int> list, juce::Rectangle<int> panel,
                 const juce::String& title)
{
    drawLeft (g, title, lineAcross (list, panel, list.getY() - kTitleAbove), 16.0f, theme.ink);
}
} // namespace tarvo::ui::project::sampledrawing
