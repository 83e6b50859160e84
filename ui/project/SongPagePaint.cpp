// The SONG page's drawing: the header line, the rows with the cursor, the
// scroll bar's track, the help line and the export's bar.
#include "ui/project/SongPage.h"

#include "machines/ValueTexts.h"
#include "ui/project/PageText.h"
#include "ui/project/ProjectWindow.h"
#include "ui/project/SongTexts.h"

namespace tarvo::ui::project
{
namespace
{
using Rect = juce::Rectangle<int>;

constexpr int kInset = 6;
constexpr int kRowLabelWidth = 44;
constexpr float kText = 16.0f, kTrackText = 12.0f, kHelpText = 14.0f;
// The help line starts kHelpGap under the last row, but needs kHelpBelow of free height there to
// be drawn at all.
constexpr int kHelpBelow = 30, kHelpGap = 8;
// Header labels by field, the mutes excepted.
constexpr const char* kHeaders[] = { "PAT", "REP", "TARGET", "OF", "LN", "BPM" };

void text (juce::Graphics& g, juce::Colour colour, float size, const juce::String& s, Rect area)
{
    drawBoxedText (g, s, area, projectFont (size, true), colour, juce::Justification::centredLeft);
}

// The k-th of 16 slots across a column.
Rect slot (Rect column, int k)
{
    // The slot's width stays fractional and each left edge is rounded from k * w, so errors don't
    // add up. In a column 100 wide w is 6.25 and slot 15 starts at 94; summing widths rounded to 6
    // would put it at 90.
    const float w = (float) column.getWidth() / (float) kSongTracks;
    return { column.getX() + juce::roundToInt ((float) k * w), column.getY(), juce::roundToInt (w), column.getHeight() };
}
} // namespace

void SongPage::paint (juce::Graphics& g, const Theme& theme)
{
    // The view is settled before the grid is taken, so the header, rows and help line below all
    // work from the same first row.
    keepSongView (place, rowCount(), grid().visible());
    const auto shown = grid();
    if (const auto track = scrollZone(); ! track.isEmpty())
    {
        g.setColour (theme.dim);
        g.drawRect (track, 1); // the scroll bar's thumb is drawn inside, as a child
    }
    paintHeader (g, theme, shown);
    const auto& song = processor.getSong();
    // The mark follows the song's own cursor, not this page's place, and shows just in the lit
    // half of the blink, so playing needs repaints to make it flash.
    const bool marking = song.playing() && processor.getPatterns().blinkOn();
    for (int row = shown.first; row < shown.end(); ++row)
        paintRow (g, theme, shown, row, marking && row == song.cursor().row);

    const auto& a = shown.area;
    // With no rows to show, end() may not lie past first; the larger of the two keeps the help
    // line from rising above the first row's top.
    const int bottom = shown.rowTop (std::max (shown.first, shown.end()));
    if (bottom + kHelpBelow <= a.getBottom())
        text (g, theme.dim, kHelpText, kHelp, { a.getX() + kInset, bottom + kHelpGap, std::max (a.getWidth() - 2 * kInset, 0), kSongLine });
    // Painted last, so the export's bar lies over whatever the rows and help line drew in its
    // band.
    exporter.paint (g, theme, exportBand());
}

void SongPage::paintHeader (juce::Graphics& g, const Theme& theme, const SongGrid& rows)
{
    const auto& a = rows.area;
    // The label is held to the narrower of the page and the row column, less an inset on each
    // side, and its width stops at zero on a very narrow page.
    text (g, theme.dim, kText, "ROW",
          { a.getX() + kInset, a.getY(), std::max (std::min (a.getWidth(), kSongRowColumn) - 2 * kInset, 0), kSongLine });
    for (const auto field : kSongColumns)
    {
        const auto column = rows.column (field, a.getY());
        const auto colour = field == place.field ? theme.ink : theme.dim;
        if (field != SongField::mutes)
        {
            // The field's enum value is the index, so kHeaders must keep SongField's order. The
            // mutes have no entry there and must not reach this lookup.
            text (g, colour, kText, kHeaders[(size_t) field], column.reduced (kInset, 0));
            continue;
        }
        // The mutes column carries sixteen track names in place of one label; k counts from 0, the
        // names from 1.
        for (int k = 0; k < kSongTracks; ++k)
            drawBoxedText (g, texts::trackName (k + 1), slot (column, k), projectFont (kTrackText, true), colour,
                           juce::Justification::centred);
    }
}

// Draws one row in layers: the cursor row's frame, the row number, then the cells. The chosen cell
// is the one where the cursor's row and field meet.
void SongPage::paintRow (juce::Graphics& g, const Theme& theme, const SongGrid& rows, int row, bool playMark)
{
    const auto& song = processor.getSong().song();
    const auto& a = rows.area;
    const int top = rows.rowTop (row);
    const bool cursorRow = row == place.row;
    g.setColour (theme.ink);
    if (cursorRow)
        g.drawRect (Rect (a.getX(), top, a.getWidth(), kSongLine), 1);
    text (g, theme.ink, kText, (playMark ? ">" : " ") + song::pad2 (row + 1), { a.getX() + kInset, top, kRowLabelWidth, kSongLine });

    for (const auto field : kSongColumns)
    {
        // A field this row lacks stays blank. If the cursor stands on it, no cell is marked and
        // the row's frame alone shows where the cursor is.
        if (! seq::fieldApplies (song.rows[row], row, field))
            continue;
        const auto cell = rows.cell (row, field);
        const bool chosen = cursorRow && field == place.field;
        if (field == SongField::mutes)
        {
            g.setColour (theme.ink);
            // The mutes get a thicker frame and not a fill, because their boxes are drawn in the
            // same ink and would vanish in a filled cell.
            if (chosen)
                g.drawRect (cell, 2);
            paintMutes (g, theme, rows, row);
            continue;
        }
        if (chosen)
        {
            g.setColour (theme.ink);
            // One pixel in from each edge, so the fill stays clear of the row's frame; the text
            // then goes over it in the background colour.
            g.fillRect (cell.getX() + 1, top + 1, std::max (cell.getWidth() - 2, 0), kSongLine - 2);
        }
        text (g, chosen ? theme.background : theme.ink, kText, song::fieldText (song, row, field), cell.reduced (kInset, 0));
    }
}

void SongPage::paintMutes (juce::Graphics& g, const Theme& theme, const SongGrid& rows, int row)
{
    const auto mutes = processor.getSong().song().rows[row].mutes;
    g.setColour (theme.ink);
    for (int k = 0; k < kSongTracks; ++k)
    {
        const auto box = rows.muteBox (row, k);
        // Bit k belongs to track k + 1: a value of 5 fills the boxes of tracks 1 and 3 and
        // outlines the others.
        if (((mutes >> k) & 1) != 0)
            g.fillRect (box);
        else
            g.drawRect (box, 1);
    }
}
} // namespace tarvo::ui::project
