/*
 * Opens the real editor at a range of widths and measures what its project window lays out: labels
 * against their buttons, buttons against each other, row heights and the status text. The tests
 * first resize the rig, then show a page, and only then read zones, because these depend on both.
 * Zones are in the coordinates of the sheet, which can be larger than the window and is then drawn
 * scaled down, so a press has to be converted to window pixels first.
 */
#include "SizedEditorRig.h"

#include "ui/project/PresetsExport.h"
#include "ui/project/ProjectTheme.h"
#include "ui/project/ProjectWindow.h"
#include "ui/project/SongPage.h"

#include <gtest/gtest.h>

using tarvo::ui::ProjectWindow;
using tarvo::ui::project::Page;
using R = juce::Rectangle<int>;

using tarvo::test::kEditorWidths;
using tarvo::test::SizedEditor;

namespace
{
constexpr Page kAllPages[] = { Page::project, Page::song, Page::samples, Page::shortcuts, Page::midi };

// Labels some buttons take at run time besides their own.
struct OtherLabel
{
    const char* id;
    const char* label;
};
// An id may stand here more than once, as midiPickup does; each of its labels is measured in the
// same button.
constexpr OtherLabel kOtherLabels[] = { { "saveSound", "TO MY SOUNDS" }, { "srcTri", "BY MACHINE" },
                                        { "dispo", "QWERTY" },           { "midiPickup", "PICKUP: OFF" },
                                        { "midiPickup", "PICKUP: ON" } };

// A label drawn whole in a button (16-pixel bold font) or a tab (18), within the 6-pixel side insets of the inverted look.
void expectFits (const juce::String& label, R zone, const juce::String& where, float size = 16.0f)
{
    const auto font = tarvo::ui::project::projectFont (size, true);
    // The 12 is both insets together: a button 90 wide leaves 78 for its label.
    EXPECT_LE (font.getStringWidthFloat (label), (float) zone.getWidth() - 12.0f) << where << " \"" << label << "\"";
    EXPECT_LE (font.getHeight(), (float) zone.getHeight()) << where << " \"" << label << "\"";
}

void expectButtonsSound (const ProjectWindow& window, const juce::String& where)
{
    const auto sheet = window.sheet().bounds();
    std::vector<const ProjectWindow::Button*> shown;
    // Only buttons taking part in the shown page are compared, since those of different pages may
    // share a place on the strip and would count as overlapping.
    for (const auto& b : window.buttons().all())
        if (tarvo::ui::project::PageButtons::takesPart (b, window.shownPage()))
            shown.push_back (&b);
    for (const auto* b : shown)
    {
        const auto at = where + " " + b->id + " " + b->zone.toString();
        // An empty zone intersects nothing, so without this check a button with no room would pass
        // the overlap tests below.
        EXPECT_FALSE (b->zone.isEmpty()) << at;
        EXPECT_TRUE (sheet.contains (b->zone)) << at << " outside " << sheet.toString();
        expectFits (b->label, b->zone, at);
        for (const auto& other : kOtherLabels)
            if (b->id == other.id)
                expectFits (other.label, b->zone, at);
        for (const auto* c : shown)
            if (c != b)
            {
                EXPECT_FALSE (b->zone.intersects (c->zone)) << at << " overlaps " << c->id << " " << c->zone.toString();
            }
        for (const auto& tab : window.layout().tabs)
            EXPECT_FALSE (b->zone.intersects (tab)) << at << " overlaps a tab";
    }
}
} // namespace

TEST (ProjectWindowSizes, EveryButtonOfEveryPageIsWholeAtEveryEditorWidth)
{
    SizedEditor rig;
    for (int width : kEditorWidths)
    {
        rig.resizeTo (width);
        for (auto page : kAllPages)
        {
            rig.window.showPage (page);
            const auto where = juce::String (width) + " x " + juce::String (rig.editor->getHeight()) + " "
                               + tarvo::ui::project::kTabLabels[(size_t) page];
            expectButtonsSound (rig.window, where);
            for (size_t t = 0; t < (size_t) tarvo::ui::project::kPages; ++t)
                expectFits (tarvo::ui::project::kTabLabels[t], rig.window.layout().tabs[t], where + " tab", 18.0f);
        }
    }
}

TEST (ProjectWindowSizes, ListsKeepReadableRowsAtEveryEditorWidth)
{
    SizedEditor rig;
    const float text = tarvo::ui::project::projectFont (16.0f, true).getHeight();
    for (int width : kEditorWidths)
    {
        rig.resizeTo (width);
        rig.window.showPage (Page::project);
        const auto& l = rig.window.layout();
        // Sample rows are laid on every page, so showing PROJECT is enough to measure them along
        // with the track cells. Both are copied into vectors to go through one loop.
        for (const auto& rows : { std::vector<R> (l.trackCells.begin(), l.trackCells.end()),
                                  std::vector<R> (l.sampleRows.begin(), l.sampleRows.end()) })
            for (size_t i = 0; i < rows.size(); ++i)
            {
                EXPECT_GE ((float) rows[i].getHeight(), text) << width << " row " << (int) i;
                if (i > 0)
                {
                    EXPECT_FALSE (rows[i].intersects (rows[i - 1])) << width << " row " << (int) i;
                }
            }
    }
}

TEST (ProjectWindowSizes, TheWindowScalesDownBelowItsOpeningSizeOnly)
{
    SizedEditor rig;
    rig.resizeTo (1350);
    EXPECT_EQ (rig.window.sheet().bounds(), rig.window.getLocalBounds()) << "the opening size is drawn as laid out";
    rig.resizeTo (844);
    const auto sheet = rig.window.sheet().bounds();
    EXPECT_GT (sheet.getWidth(), rig.window.getWidth());
    // Equal proportions without a division: the tolerance of one sheet width allows the window's
    // height to be one pixel off. A 1200 x 600 sheet in a window 600 wide accepts heights from 299
    // to 301.
    EXPECT_NEAR (sheet.getWidth() * rig.window.getHeight(), sheet.getHeight() * rig.window.getWidth(), sheet.getWidth())
        << "scaled alike both ways";
    // A press on the window's pixels reaches the button drawn there.
    rig.window.showPage (Page::song);
    // The tab's centre is a point on the sheet, so toWindow gives the pixel where it is drawn.
    // SONG is shown first so that the press has a page to change.
    const auto pixel = rig.window.sheet().toWindow (rig.window.layout().tabs[(size_t) Page::midi].getCentre());
    rig.window.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pixel.toFloat(), {}, 0.0f,
                                            0.0f, 0.0f, 0.0f, 0.0f, &rig.window, &rig.window, juce::Time(), pixel.toFloat(),
                                            juce::Time(), 1, false));
    EXPECT_EQ (rig.window.shownPage(), Page::midi);
}

TEST (ProjectWindowSizes, TheStatusLineStopsShortOfLightDarkAndShowsAnExportsFiguresAndName)
{
    tarvo::OfflineRenderer::Result pattern;
    pattern.ok = true;
    pattern.file = juce::File ("/tmp/TARVO/Exports/sans_titre_12.wav");
    pattern.seconds = 32.0;
    pattern.peak = 0.25f;
    // The copy keeps ok, seconds and peak; only the file and the message differ. Nothing is
    // rendered, the results are just filled in.
    auto song = pattern;
    song.file = juce::File ("/tmp/TARVO/Exports/sans_titre_song_2.wav");
    song.message = "125.50 s, 12 passages";
    const struct
    {
        Page page;
        juce::String text;
    } cases[] = { { Page::project, tarvo::ui::project::patternExportMessage (pattern) },
                  { Page::shortcuts, tarvo::ui::project::patternExportMessage (pattern) },
                  { Page::song, tarvo::ui::project::songExportMessage (song) } };
    const auto font = tarvo::ui::project::projectFont (16.0f, true);
    SizedEditor rig;
    for (int width : kEditorWidths)
    {
        rig.resizeTo (width);
        for (const auto& c : cases)
        {
            rig.window.showPage (c.page);
            const auto where = juce::String (width) + " " + tarvo::ui::project::kTabLabels[(size_t) c.page];
            const auto& status = rig.window.layout().status;
            const auto* lightDark = rig.window.button ("inverser");
            // On a page without LIGHT / DARK there is no edge to stop short of, so only the text's
            // width is checked there.
            if (tarvo::ui::project::PageButtons::takesPart (*lightDark, rig.window.shownPage()))
            {
                EXPECT_LE (status.getRight(), lightDark->zone.getX()) << where << " " << status.toString();
            }
            // The text from "  IN " on is not measured and may be cut off. Where that mark is
            // absent, JUCE returns the whole string, so all of it must fit.
            const auto shown = c.text.upToFirstOccurrenceOf ("  IN ", false, false);
            EXPECT_LE (font.getStringWidthFloat (shown), (float) status.getWidth()) << where << " \"" << shown << "\"";
        }
    }
}
