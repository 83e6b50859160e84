/*
 * Keeps the song page's cursor, visible rows and scroll bar in step with a song that can also
 * change elsewhere. The geometry is built up in order: the body less a running export's bar gives
 * rowsArea(), from which scrollZone() and then grid() follow. Cursor changes go through
 * followCursor(), which brings the row into view, while keepInSong() leaves a view scrolled away
 * from the cursor where it is.
 */
#include "ui/project/SongPage.h"

#include "ui/project/ProjectWindow.h"

namespace tarvo::ui::project
{
SongPage::SongPage (ProjectWindow& w)
    : window (w),
      processor (w.getProcessor()),
      exporter (processor, OfflineRenderer::Kind::song, OfflineRenderer::songSettings())
{
    setButtons();
    bar.setAutoHide (false);
    // The bar takes no keyboard focus, so using it does not draw the keys away from where they
    // were going.
    bar.setWantsKeyboardFocus (false);
    bar.setMouseClickGrabsKeyboardFocus (false);
    bar.setSingleStepSize (1.0);
    bar.addListener (this);
    // Added without being made visible, as not every song needs the bar.
    window.addChildComponent (bar);
}

SongPage::~SongPage()
{
    bar.removeListener (this);
    window.removeChildComponent (&bar);
}

void SongPage::layout (const Layout& zones, bool shown)
{
    body = zones.body;
    onShow = shown;
    placeScrollBar();
}

void SongPage::tick()
{
    collectExport();
    placeScrollBar(); // the song may have changed elsewhere
}

juce::Rectangle<int> SongPage::exportBand() const { return body.withTop (body.getBottom() - std::min (kExportBand, body.getHeight())); }

juce::Rectangle<int> SongPage::rowsArea() const
{
    // A body 400 high shows 17 rows, but only 15 while an export takes 40 pixels from it.
    auto area = body;
    if (exporter.running())
        area.removeFromBottom (kExportBand + kExportGap);
    return area;
}

int SongPage::rowCount() const { return processor.getSong().song().count; }

juce::Rectangle<int> SongPage::scrollZone() const
{
    // Measured from rowsArea() because grid() itself calls this function. The zone starts one line
    // down, beside the rows and not the header.
    const auto area = rowsArea();
    const int visible = visibleSongRows (area.getHeight());
    if (rowCount() <= visible)
        return {};
    const int width = std::min (kScrollWidth, area.getWidth());
    return { area.getRight() - width, area.getY() + kSongLine, width, kSongLine * visible };
}

SongGrid SongPage::grid() const
{
    auto area = rowsArea();
    if (const auto zone = scrollZone(); ! zone.isEmpty())
        area.setRight (std::max (area.getX(), zone.getX() - kScrollGap));
    return { area, place.first, rowCount() };
}

void SongPage::followCursor()
{
    // The qualifier is needed: the member of the same name hides the free function.
    project::followCursor (place, rowCount(), grid().visible());
    placeScrollBar();
}

void SongPage::keepInSong()
{
    keepSongView (place, rowCount(), grid().visible());
    placeScrollBar();
}

void SongPage::say (const juce::String& text)
{
    if (text.isNotEmpty())
        window.say (text);
    window.repaint();
}

void SongPage::chooseCell (int row, SongField field)
{
    place.field = field;
    place.row = row;
    // Set before anything else can happen to the cell, so the next wheel movement over it steps
    // its value.
    wheelArmed = true;
    followCursor();
    window.repaint();
}

void SongPage::stepCell (int delta)
{
    processor.getSongEditing().stepField (place.row, place.field, delta);
    followCursor();
    window.repaint();
}

void SongPage::click (juce::Point<int> p)
{
    if (exporter.click (p, exportBand()))
        return window.repaint();
    // One grid serves both hit tests, so the mute box is looked up in the layout that was clicked,
    // even if choosing the cell moves the rows.
    const auto shown = grid();
    const auto hit = shown.cellAt (p);
    if (! hit)
        return;
    // Drops a part step gathered on the old cell, which would otherwise count towards the new one.
    // The comparison has to come before chooseCell() overwrites the cursor.
    if (hit->row != place.row || hit->field != place.field)
        stepWheel.reset();
    chooseCell (hit->row, hit->field);
    if (hit->field != SongField::mutes)
        return;
    // A click in the gap between two boxes finds no track and only chooses the cell.
    if (const int track = shown.muteAt (hit->row, p); track >= 0)
        say (processor.getSongEditing().toggleMute (hit->row, track));
}
} // namespace tarvo::ui::project
