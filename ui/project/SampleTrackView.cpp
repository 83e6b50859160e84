/*
 * Paints the track half of the SAMPLES page: the folder title, the column heads, a row for each
 * track, the two help lines and the selected track's detail panel. A single pass over the tracks
 * reads each one's facts, paints its row and keeps the selected track's facts for the panel, which
 * is drawn last.
 */
#include "project/PluginProcessor.h"
#include "project/PresetFolders.h"
#include "ui/project/SampleChooser.h"
#include "ui/project/SampleDrawing.h"
#include "ui/project/SampleViews.h"

#include <optional>

namespace tarvo::ui::project
{
namespace
{
using namespace sampledrawing;

// A column of the track view: its head, and its x and width from the list's left (-1: to the row's end).
struct Column
{
    const char* head;
    int x, width;
};
// The order here must match the order of `cells` in paintRow, which pairs the two by index.
constexpr Column kColumns[] = { { "TRK", 6, 58 },      { "MACHINE", 76, 98 }, { "SAMPLE", 186, 328 },
                                { "LENGTH", 526, 78 }, { "RATE", 616, 78 },   { "TAKES", 706, -1 } };
// The last column starts at 706, and taking 712 from the row's width leaves a margin of 6 at the
// right.
constexpr int kLastColumnEnd = 712, kHeadHeight = 22, kHelpBelowRows = 14, kHelpSpacing = 36;

juce::Rectangle<int> cell (const Column& c, juce::Rectangle<int> row)
{
    // In a row 900 wide the TAKES cell is 188 wide and ends at 894. A row narrower than 712 gives
    // it a width of 0 through box.
    return box (row.getX() + c.x, row.getY(), c.width >= 0 ? c.width : row.getWidth() - kLastColumnEnd, row.getHeight());
}

void paintRow (juce::Graphics& g, const Theme& theme, juce::Rectangle<int> row, const sampletexts::TrackRow& texts,
               bool chosen)
{
    if (chosen)
        fillChosenRow (g, theme, row);
    const auto colour = chosen ? theme.background : texts.inked ? theme.ink : theme.dim;
    const juce::String cells[] = { texts.track, texts.machine, texts.sample, texts.length, texts.rate, texts.takes };
    for (size_t i = 0; i < std::size (kColumns); ++i)
        drawLeft (g, cells[i], cell (kColumns[i], row), 16.0f, colour);
}
} // namespace

void paintTrackView (juce::Graphics& g, const Theme& theme, const Layout& zones, TarvoAudioProcessor& processor)
{
    const auto list = zones.sampleList;
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // Painting makes no folder: the chooser's folder is made when it opens.
    const auto folder = sampleFolderPath();
    const auto chooserFolder = whereSampleChooserOpens();
    paintTitle (g, theme, list, zones.sampleDetail, sampletexts::folderTitle (chooserFolder, home));
    // The heads go through the same cell function as the rows, so a changed column moves both
    // together.
    const juce::Rectangle<int> heads (list.getX(), list.getY(), list.getWidth(), kHeadHeight);
    for (const auto& c : kColumns)
        drawLeft (g, c.head, cell (c, heads), 16.0f, theme.ink);

    // Read once for the whole paint, so the filled row and the panel agree even if the selection
    // changes meanwhile.
    const int chosen = processor.getLive().selectedTrack.load();
    // Stays empty when the selected number matches none of the tracks, and then no panel is drawn.
    std::optional<TrackSampleFacts> chosenFacts;
    for (int t = 0; t < TarvoAudioProcessor::kTracks; ++t)
    {
        auto facts = readTrackFacts (processor, t);
        paintRow (g, theme, zones.sampleRows[(size_t) t], sampletexts::trackRow (facts), t == chosen);
        // The facts are moved away only after the row has been painted from them; this spares a
        // second read for the panel.
        if (t == chosen)
            chosenFacts = std::move (facts);
    }

    // The help starts 14 below the last row. Its lines are 22 high and 36 apart, so the same 14
    // pixels separate them.
    int y = zones.sampleRows.back().getBottom() + kHelpBelowRows;
    for (const auto& help : sampletexts::helpLines (chooserFolder, folder, home))
    {
        drawLeft (g, help, lineAcross (list, zones.sampleDetail, y), 14.0f, theme.ink);
        y += kHelpSpacing;
    }
    if (chosenFacts)
        paintDetail (g, theme, zones.sampleDetail, sampletexts::trackDetail (*chosenFacts, folder, home));
}
} // namespace tarvo::ui::project
