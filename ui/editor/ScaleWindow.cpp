/*
 * Turns the selected track's length and speed into a list of marks fitted to a zone, then paints
 * them. The layout step reads the live selection and the current pattern at each call, and drawing
 * is nothing but that step followed by a paint. No marks are kept between frames, so a changed
 * value shows at the next repaint.
 */
#include "ui/editor/ScaleWindow.h"

#include "ui/editor/PanelControls.h"

#include <algorithm>

namespace tarvo::ui::panel
{
namespace
{
using lcdwindow::Ink;
using lcdwindow::Layout;
using lcdwindow::Place;

// Indexed by a track's speed; a speed above 3 shows the last name.
const char* const kSpeedNames[] = { "1/4X", "1/2X", "1X", "2X" };
} // namespace

ScaleWindow::ScaleWindow (LiveRequests& liveIn, PatternBank& patternsIn, const palette::LcdColours& coloursIn,
                          const LcdRenderer& fontsIn)
    : live (liveIn), patterns (patternsIn), colours (coloursIn), fonts (fontsIn)
{
}

lcdwindow::Layout ScaleWindow::layout (juce::Rectangle<float> zone) const
{
    // Kept within 0 to 15 so that it can index the tracks.
    const int track = juce::jlimit (0, 15, live.selectedTrack.load());
    const auto& steps = patterns.current().tracks[(size_t) track];
    Layout w (zone);
    w.titleBar ("SCALE  " + juce::String (trackNameOfCell (track)), lcdwindow::kTitleText);
    w.gap (lcdwindow::kGapBelowTitle);
    w.text (w.takeBottom (lcdwindow::kHintBand), "A: LENGTH   B: SPEED   TRACKS: CHOOSE   EXIT: CLOSE", 9, Ink::dim,
            Place::centre);
    // The title, gap and hint are taken off first; the boxes share what is left. A rest 200 wide
    // at x 0 gives boxes at 4 and 104, each 92 wide.
    const auto rest = w.rest();
    const float boxHeight = std::max (0.0f, rest.getHeight() - 8.0f), half = 0.5f * rest.getWidth();
    const struct
    {
        float x;
        juce::String label, value;
    } boxes[] = {
        { rest.getX() + 4.0f, "A  LENGTH", juce::String (steps.length) },
        { rest.getX() + half + 4.0f, "B  SPEED", kSpeedNames[std::min<int> (steps.speed, 3)] },
    };
    for (const auto& b : boxes)
    {
        juce::Rectangle<float> box (b.x, rest.getY() + 4.0f, std::max (0.0f, half - 8.0f), boxHeight);
        w.outline (box, Ink::bright, 1.0f);
        // removeFromTop also shrinks the box, so the value is centred below the label: of a height
        // of 40, 24.32 remain for it.
        w.text (box.removeFromTop (std::min (boxHeight, 15.68f)), b.label, 9, Ink::bright, Place::centre);
        w.text (box, b.value, 12, Ink::bright, Place::centre);
    }
    return w;
}

void ScaleWindow::draw (juce::Graphics& g, juce::Rectangle<float> zone) const
{
    layout (zone).paint (g, colours, fonts);
}
} // namespace tarvo::ui::panel
