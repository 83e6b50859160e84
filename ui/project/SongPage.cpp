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
}

SongPage::~SongPage() = default;

void SongPage::layout (const Layout& zones, bool) { body = zones.body; }

juce::Rectangle<int> SongPage::exportBand() const { return body.withTop (body.getBottom() - std::min (kExportBand, body.getHeight())); }

SongGrid SongPage::grid() const
{
    auto area = body;
    if (exporter.running())
        area.removeFromBottom (kExportBand + kExportGap);
    return { area, place.first, processor.getSong().song().count };
}

void SongPage::followCursor()
{
    project::followCursor (place, processor.getSong().song().count, grid().visible());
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
    const auto shown = grid();
    const auto hit = shown.cellAt (p);
    if (! hit)
        return;
    chooseCell (hit->row, hit->field);
    if (hit->field != SongField::mutes)
        return;
    if (const int track = shown.muteAt (hit->row, p); track >= 0)
        say (processor.getSongEditing().toggleMute (hit->row, track));
}

void SongPage::wheel (juce::Point<int> p, const juce::MouseWheelDetails& details)
{
    const auto hit = grid().cellAt (p);
    if (! hit)
        return;
    if (hit->row != place.row || hit->field != place.field)
    {
        wheelLeft = 0.0f;
        chooseCell (hit->row, hit->field);
    }
    wheelLeft += details.isReversed ? -details.deltaY : details.deltaY;
    for (; wheelLeft >= kWheelStep; wheelLeft -= kWheelStep)
        stepCell (+1);
    for (; wheelLeft <= -kWheelStep; wheelLeft += kWheelStep)
        stepCell (-1);
}
} // namespace tarvo::ui::project
