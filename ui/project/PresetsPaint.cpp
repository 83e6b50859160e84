// The PROJECT page's drawing: the preset and browse lines, the three column
// headers, the pattern and track cells, the name caption, the save summary or
// the export's progress bar, and the patch header.
#include "ui/project/PresetsExport.h"
#include "ui/project/PageText.h"
#include "ui/project/PresetsPage.h"
#include "ui/project/ProjectSummary.h"
#include "ui/project/ProjectWindow.h"

#include <mutex>

namespace tarvo::ui::project
{
namespace
{
using Rect = juce::Rectangle<int>;
using Just = juce::Justification;

constexpr int kMargin = 14;
constexpr int kTrackTitleRise = 30;
constexpr int kNameCaptionWidth = 80;
// Distances of the two hint lines below the top of the first shown cell: a cell at 100 puts them
// at 326 and 348, one line height of 22 apart.
constexpr int kHintOffsets[] = { 226, 248 };

void text (juce::Graphics& g, juce::Colour colour, float size, Rect area, const juce::String& s, Just j = Just::centredLeft)
{
    drawBoxedText (g, s, area, projectFont (size, true), colour, j);
}

// The inverted look with its text left-aligned.
void invertedLine (juce::Graphics& g, const Theme& theme, Rect box, const juce::String& s, float size)
{
    g.setColour (theme.ink);
    g.fillRect (box);
    text (g, theme.background, size, box.reduced (6, 0), s);
}

// The first pattern of the bank the cells were laid out for, -1 for none.
int firstShownCell (const Layout& zones)
{
    // Steps by a whole bank and tests only its first cell, so the layout has to give that cell a
    // height for the bank to count as shown.
    for (int p = 0; p < PatternBank::kPatterns; p += PatternBank::kPatternsPerBank)
        if (zones.patternCells[(size_t) p].getHeight() > 0)
            return p;
    return -1;
}
} // namespace

void PresetsPage::paint (juce::Graphics& g, const Theme& theme)
{
    // Only what surrounds the preset list and the name field is drawn here; those two are child
    // components and paint themselves.
    const auto& zones = window.layout();
    paintTopLines (g, theme);
    drawSectionHeader (g, theme, zones.presetColumn, "1  CHOOSE  (" + juce::String (presets.files().size()) + ")");
    drawSectionHeader (g, theme, zones.patternColumn, "2  CONTENT  -- PATTERNS A-H");
    paintPatternCells (g, theme, zones);
    paintTrackCells (g, theme, zones);
    paintSaveColumn (g, theme, zones);
    // The header's width ends 6 pixels before the UP button: with the button at 700 and the header
    // at 500 it is 194.
    patches.paintHeader (g, theme, zones.patchHeader, zones.button ("patchUp").getX() - 6 - zones.patchHeader.getX());
}

void PresetsPage::paintTopLines (juce::Graphics& g, const Theme& theme)
{
    const auto b = window.sheet().bounds();
    const int innerW = std::max (b.getWidth() - 2 * kMargin, 0);
    const int innerH = std::max (b.getHeight() - 2 * kMargin, 0);
    const int top = std::min (36, innerH);
    // Takes what the top offset leaves: an inner height of 50 gives a top of 36 and a line of 14,
    // one of 20 gives a top of 20 and a line of 0.
    const int lineH = std::min (22, innerH - top);
    const int y1 = b.getY() + top + kMargin;
    // Rounded down, with the rest going to the right-hand text: an inner width of 100 splits into
    // 66 and 34, so the two neither overlap nor leave a gap.
    const int third2 = (2 * innerW) / 3;
    text (g, theme.ink, 16.0f, { b.getX() + kMargin, y1, third2, lineH }, texts.presetLine());
    text (g, theme.ink, 16.0f, { b.getX() + kMargin + third2, y1, innerW - third2, lineH }, texts.browseLine(), Just::centredRight);
}

void PresetsPage::paintPatternCells (juce::Graphics& g, const Theme& theme, const Layout& zones)
{
    auto& bank = processor.getPatterns();
    // Held to the end of the method, so the indices, the hit counts and the mode come from one
    // state of the bank. The mutex has to be recursive: patternCellText locks it again on this
    // same thread.
    const std::lock_guard<std::recursive_mutex> hold (bank.editLock());
    const int current = bank.currentIndex();
    const int pending = bank.pendingIndex();
    const bool blink = bank.blinkOn();
    for (int p = 0; p < PatternBank::kPatterns; ++p)
    {
        const auto cell = zones.patternCells[(size_t) p];
        if (cell.getWidth() <= 0 || cell.getHeight() <= 0)
            continue;
        const auto label = texts.patternCellText (p);
        // The pending pattern looks like the current one while the blink is on and falls through
        // to the outlined cell while it is off, which makes it flash.
        if (p == current || (p == pending && blink))
        {
            invertedLine (g, theme, cell, label, 16.0f);
            continue;
        }
        // Uses the same threshold as patternCellText, so a dimmed cell is one whose label reads
        // "--".
        const auto colour = patternHits (bank.pattern (p)) >= 1 ? theme.ink : theme.dim;
        g.setColour (colour);
        g.drawRect (cell, 1);
        text (g, colour, 16.0f, { cell.getX() + 6, cell.getY(), std::max (cell.getWidth() - 12, 0), cell.getHeight() }, label);
    }
    // The hints hang from the first laid-out cell; with no such cell they have no position and are
    // left out.
    const int first = firstShownCell (zones);
    if (first < 0)
        return;
    const int y0 = zones.patternCells[(size_t) first].getY();
    const auto& column = zones.patternColumn;
    const juce::String hints[] = { bank.mode() == PatternBank::SEQ ? "click: plays at the end of the pattern (SEQ)"
                                                                   : "click: the sequencer plays it",
                                   "-- : empty, yours to fill" };
    for (size_t i = 0; i < std::size (hints); ++i)
        text (g, theme.dim, 14.0f, { column.getX(), y0 + kHintOffsets[i], column.getWidth(), 22 }, hints[i]);
}

void PresetsPage::paintTrackCells (juce::Graphics& g, const Theme& theme, const Layout& zones)
{
    const auto& column = zones.patternColumn;
    // The title is as high as its rise above the cells: a first track cell at 400 puts it from 370
    // to 400, touching the cell.
    drawSectionHeader (g, theme, { column.getX(), zones.trackCells[0].getY() - kTrackTitleRise, column.getWidth(), 30 },
                   "KIT  -- 16 TRACKS");
    // Read once, so a change of track during the loop cannot invert two cells or none.
    const int selected = processor.getLive().selectedTrack.load();
    for (int t = 0; t < TarvoAudioProcessor::kTracks; ++t)
    {
        const auto cell = zones.trackCells[(size_t) t];
        if (t == selected)
            invertedLine (g, theme, cell, texts.trackCellText (t), 14.0f);
        else
            text (g, theme.ink, 14.0f, cell, texts.trackCellText (t));
    }
}

void PresetsPage::paintSaveColumn (juce::Graphics& g, const Theme& theme, const Layout& zones)
{
    const auto bar = exportBarArea (zones);
    // Without a patch summary exportBarArea returns the top of the sound column, where the title
    // goes, so the title gives way while an export runs.
    const bool barOverTitle = exporter.running() && ! zones.patchSummary;
    if (! barOverTitle)
        drawSectionHeader (g, theme, zones.soundColumn, "3  SAVE");
    const auto& field = zones.nameField;
    text (g, theme.dim, 16.0f, { field.getX(), field.getY() - 22, kNameCaptionWidth, 22 }, "NAME");
    // The bar replaces the whole summary, not just the strip it covers, since both start at the
    // top of the same area.
    if (exporter.running())
        exporter.paint (g, theme, bar);
    else if (zones.patchSummary)
        paintSummary (g, theme, zones);
}

void PresetsPage::paintSummary (juce::Graphics& g, const Theme& theme, const Layout& zones)
{
    auto area = saveSummaryArea (zones);
    // Each call cuts a strip off the captured area and so moves the next one down: heights of 22,
    // 4 and 22 start at 0, 22 and 26. Once the area is used up the strips have no height.
    auto line = [&area] (int height) { return area.removeFromTop (height); };
    const auto lines = texts.summaryLines();
    text (g, theme.ink, 16.0f, line (22), lines[0]);
    line (4);
    for (int i = 1; i < lines.size(); ++i)
        text (g, theme.dim, 14.0f, line (22), lines[i]);
}
} // namespace tarvo::ui::project
