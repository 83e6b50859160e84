// The panel's live parts drawn offscreen in both themes, sampled at LED
// centres, needle tips, lit labels, track cells and knob caps; and the cost of
// an idle editor.
#include "EditorTestAccess.h"
#include "machines/ParamIds.h"
#include "ui/editor/PanelDrawing.h"

#include <gtest/gtest.h>

using tarvo::test::EditorRig;
using tarvo::ui::panel::EditorTestAccess;

namespace
{
// A snapshot of the whole editor together with the panel's place and scale when it was taken.
// Tests can then ask for pixels in panel units, the units of the control table, whatever size the
// editor has.
struct Shot
{
    juce::Image image;
    juce::Rectangle<int> panel;
    float scale;

    // Maps panel units to image pixels by scaling first and then adding the panel's offset. The
    // offset is already in pixels, so it must not be scaled.
    juce::Colour at (juce::Point<float> units) const
    {
        return image.getPixelAt (juce::roundToInt ((float) panel.getX() + units.x * scale),
                                 juce::roundToInt ((float) panel.getY() + units.y * scale));
    }
    juce::Colour centreOf (const char* id) const { return at (tarvo::ui::controlBounds (id).getCentre()); }

    // Pixels of a panel rectangle within `tolerance` of a colour on every channel.
    int count (juce::Rectangle<float> units, juce::Colour c, int tolerance) const
    {
        // The rectangle is rounded outwards to whole pixels, so pixels that lie only partly inside
        // it are counted too. Limits on the counts should leave room for that.
        const auto r = (units * scale + panel.getPosition().toFloat()).getSmallestIntegerContainer();
        int n = 0;
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                n += std::abs (p.getRed() - c.getRed()) <= tolerance && std::abs (p.getGreen() - c.getGreen()) <= tolerance
                             && std::abs (p.getBlue() - c.getBlue()) <= tolerance
                         ? 1
                         : 0;
            }
        return n;
    }
};

// True when at least one channel is further apart than the tolerance. A difference of exactly the
// tolerance still counts as the same colour, which matches Shot::count.
bool differ (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) > tolerance || std::abs (a.getGreen() - b.getGreen()) > tolerance
           || std::abs (a.getBlue() - b.getBlue()) > tolerance;
}

// Draws the editor offscreen at one image pixel per component unit, so the panel bounds and scale
// read here fit the image without a further factor.
Shot shoot (EditorRig& rig)
{
    auto& e = *rig.editor;
    return { e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f), e.panelBounds(), e.panelScale() };
}

// Goes through the top bar's own dark switch, which toggles. It is called only when the theme
// differs, because a second call would turn the theme back.
void setTheme (EditorRig& rig, bool dark)
{
    if (rig.editor->isDark() != dark)
        rig.editor->getTopBar().getHooks().onDark();
}

// The plain mean of the three channels. It tells lit from dark without fixing a hue, so one limit
// serves both themes.
float brightness (juce::Colour c) { return (float) (c.getRed() + c.getGreen() + c.getBlue()) / 3.0f; }

// Each test runs twice, once per theme, with the parameter true for dark. Each run has its own
// rig, so state stored by one test does not reach the next.
class PanelDrawing : public ::testing::TestWithParam<bool>
{
protected:
    EditorRig rig;
    void SetUp() override { setTheme (rig, GetParam()); }
};
} // namespace

TEST_P (PanelDrawing, LedsShowTheirStateAtTheirCentres)
{
    auto shot = shoot (rig);
    // The fixture has changed nothing but the theme, so this relies on locks being on in a new
    // processor: the extended LED is lit and the classic one dark.
    const auto lit = shot.centreOf ("extendedLed"), unlit = shot.centreOf ("classicLed");
    EXPECT_GT (lit.getRed(), 220) << "locks on: the extended LED's core";
    EXPECT_GT (lit.getGreen(), 100);
    EXPECT_LT (brightness (unlit), 90.0f) << "the classic LED's dark lens";
    const auto playOff = shot.centreOf ("playLed");
    EXPECT_LT (brightness (playOff), 90.0f);

    rig.processor.getSequencer().sounding.store (true); // the last block played
    // Turning locks off swaps the two LEDs, so the second shot expects the opposite of the first.
    // PLAY is checked in the same shot, since its LED follows the sequencer's sounding flag.
    rig.processor.getLive().locksOn.store (false);
    shot = shoot (rig);
    const auto playOn = shot.centreOf ("playLed");
    EXPECT_GT (playOn.getGreen(), 200) << "PLAY lights green";
    EXPECT_GT (playOn.getGreen(), playOn.getRed());
    EXPECT_GT (shot.centreOf ("classicLed").getRed(), 220);
    EXPECT_LT (brightness (shot.centreOf ("extendedLed")), 90.0f);
}

TEST_P (PanelDrawing, NeedlesRunFromLowerLeftToLowerRight)
{
    const auto cap = tarvo::ui::controlBounds ("capMaster");
    // The point on the needle's line at 60 percent of the cap's radius. Angles are in radians with
    // y growing downwards, so -225 degrees points to the lower left, -90 straight up and 45 to the
    // lower right.
    const auto along = [&] (float value) {
        const float a = tarvo::ui::needleAngle (value), m = cap.getWidth() / 2;
        return cap.getCentre() + juce::Point<float> (std::cos (a), std::sin (a)) * (0.6f * m);
    };
    // The sweep is 270 degrees: value 0 is at -225 and 0.5 at -225 + 135 = -90. A value above 1
    // stops at the right end, 45, while the negative value -1 gives the middle position, not the
    // left end.
    EXPECT_NEAR (tarvo::ui::needleAngle (0.0f), juce::degreesToRadians (-225.0f), 1e-5);
    EXPECT_NEAR (tarvo::ui::needleAngle (0.5f), juce::degreesToRadians (-90.0f), 1e-5);
    EXPECT_NEAR (tarvo::ui::needleAngle (2.0f), juce::degreesToRadians (45.0f), 1e-5);
    EXPECT_NEAR (tarvo::ui::needleAngle (-1.0f), juce::degreesToRadians (-90.0f), 1e-5);

    auto* master = rig.processor.getParameterTree().getParameter (tarvo::ParamIds::masterGain);
    master->setValueNotifyingHost (0.0f);
    const auto low = shoot (rig);
    master->setValueNotifyingHost (1.0f);
    const auto high = shoot (rig);
    const juce::Colour needle (0xfff2f4f6);
    // The needle is thin, so a square of 2 by 2 units around the expected point is searched for
    // its colour and one matching pixel is enough.
    EXPECT_GT (low.count ({ along (0.0f).x - 1, along (0.0f).y - 1, 2, 2 }, needle, 40), 0);
    EXPECT_GT (high.count ({ along (1.0f).x - 1, along (1.0f).y - 1, 2, 2 }, needle, 40), 0);
    // Each end is compared between the two shots at the same point, so the cap's own shading there
    // cancels out and only the needle's coming and going makes the difference of 40.
    EXPECT_GT (brightness (low.at (along (0.0f))), brightness (high.at (along (0.0f))) + 40);
    EXPECT_GT (brightness (high.at (along (1.0f))), brightness (low.at (along (1.0f))) + 40);
}

TEST_P (PanelDrawing, LitLabelsGlowInTheThemesRed)
{
    const juce::Colour lit (GetParam() ? 0xffff5a46 : 0xffd9301f);
    const auto* label = tarvo::ui::p2::labelFor ("functionBtn");
    ASSERT_NE (label, nullptr);
    const juce::Rectangle<float> box ((float) label->x, (float) label->y, (float) label->w, (float) label->h);
    // The label must show none of the lit red before FUNCTION is latched. Otherwise the count
    // after it could be met by the printed label alone.
    EXPECT_EQ (shoot (rig).count (box, lit, 24), 0);
    EditorTestAccess::setFunction (*rig.editor, true);
    EXPECT_GT (shoot (rig).count (box, lit, 24), 10);

    const auto solo = tarvo::ui::inset (tarvo::ui::controlBounds ("soloBtn"));
    const auto before = shoot (rig).at (solo.getCentre());
    rig.processor.getLive().soloMask.store (1);
    const auto after = shoot (rig).at (solo.getCentre());
    // Red minus blue measures how reddish the point is, whatever its brightness, so the same check
    // works on a light and on a dark button.
    EXPECT_GT (after.getRed() - after.getBlue(), before.getRed() - before.getBlue()) << "SOLO has no label: a red veil";
}

TEST_P (PanelDrawing, SelectedTrackCellShowsItsNameInGreen)
{
    const juce::Colour green (0xff5ee08a);
    const auto cell = tarvo::ui::controlBounds ("slot3");
    EXPECT_EQ (shoot (rig).count (cell, green, 30), 0);
    // The stored track counts from zero, so 2 is the third track and lights "slot3". The shot
    // before it shows that the cell had no green of its own.
    rig.processor.getLive().selectedTrack.store (2);
    const auto shot = shoot (rig);
    EXPECT_GT (shot.count (cell, green, 30), 10);
    EXPECT_EQ (shot.count (tarvo::ui::controlBounds ("slot1"), green, 30), 0);
}

// Where a cell is lit, no pixel of its printed name is left as printed: the
// pixels of the cell's middle that differ from the cap at their row's left end.
TEST_P (PanelDrawing, ALitTrackNameCoversItsPrintedName)
{
    const auto selecting = [this] (int track) {
        rig.processor.getLive().selectedTrack.store (track);
        return shoot (rig);
    };
    // The selected cell is lit, so no single shot shows all the cells unlit. Cell 0 is taken from
    // the shot with track 1 selected and the others from the shot with track 0 selected.
    const auto unlitFirst = selecting (1), unlitOthers = selecting (0);
    EditorTestAccess::setMuteWindow (*rig.editor, true); // every playing track's name lights
    const auto lit = shoot (rig);
    for (int cell = 0; cell < tarvo::ui::kCells; ++cell)
    {
        const auto& unlit = cell == 0 ? unlitFirst : unlitOthers;
        // Trimming 4 units at the sides and 6 at top and bottom keeps the cell's edges out, so
        // that the differing pixels found below belong to the name.
        const auto units = tarvo::ui::controlBounds (tarvo::ui::trackCellId (cell)).reduced (4, 6);
        const auto r = (units * unlit.scale + unlit.panel.getPosition().toFloat()).getSmallestIntegerContainer();
        int printed = 0, leftAsPrinted = 0;
        for (int y = r.getY(); y < r.getBottom(); ++y)
        {
            // The reference colour is taken anew for each row, so a cap that is shaded from top to
            // bottom is not mistaken for print.
            const auto cap = unlit.image.getPixelAt (r.getX(), y);
            for (int x = r.getX(); x < r.getRight(); ++x)
            {
                const auto pixel = unlit.image.getPixelAt (x, y);
                if (! differ (pixel, cap, 24))
                    continue;
                ++printed;
                // A printed pixel counts as left over when the lit picture shows nearly the same
                // colour in the same place, within 24 on every channel.
                leftAsPrinted += differ (lit.image.getPixelAt (x, y), pixel, 24) ? 0 : 1;
            }
        }
        // Guards the check after it: if no print were found, zero leftovers would prove nothing.
        EXPECT_GT (printed, 20) << tarvo::ui::trackNameOfCell (cell) << " is printed";
        EXPECT_EQ (leftAsPrinted, 0) << tarvo::ui::trackNameOfCell (cell);
    }
}

TEST_P (PanelDrawing, StepsLightTheirLedsAndLocksRingTheKnobs)
{
    auto& track = rig.processor.getPatterns().current().tracks[0];
    // Three cases on one track: step 1 has a trig and a lock on parameter 2, step 2 is empty, and
    // step 13 has a trig but lies beyond the length of 8.
    track.steps[0].trig = 1;
    track.steps[0].setLock (2, 0.4f);
    track.steps[12].trig = 1;
    track.length = 8;
    auto shot = shoot (rig);
    EXPECT_GT (shot.centreOf ("stepLed1").getRed(), 220);
    EXPECT_LT (brightness (shot.centreOf ("stepLed2")), 90.0f);
    EXPECT_LT (brightness (shot.centreOf ("stepLed13")), 90.0f) << "beyond the length a trig stays dark";

    const juce::Colour blue (0xff2a5bd0);
    const auto cap = tarvo::ui::controlBounds ("capData3");
    // The blue already in the cap is counted first, so the test looks for the growth that the ring
    // brings and not for a fixed number of pixels.
    const int ringBefore = shot.count (cap, blue, 40);
    // The lock was set before the first shot, so only the holding of pad 0 can bring the ring.
    // Lock index 2 belongs to knob 3, "capData3".
    EditorTestAccess::holdPad (*rig.editor, 0);
    shot = shoot (rig);
    EXPECT_GT (shot.count (cap, blue, 40), ringBefore + 20) << "the held step locks knob 3";
    EXPECT_LE (shot.count (tarvo::ui::controlBounds ("capData2"), blue, 40), ringBefore + 5) << "knob 2 is not locked";
}

INSTANTIATE_TEST_SUITE_P (Themes, PanelDrawing, ::testing::Bool(),
                          [] (const auto& test) { return test.param ? "Dark" : "Light"; });

TEST (PanelDrawingCost, AnIdleEditorRepaintsNothingAndReusesItsLcd)
{
    EditorRig rig;
    // Lets whatever a new editor still has to draw settle, so that the counts below start from an
    // idle state.
    rig.ticks (40);
    const int renders = rig.editor->parts().lcd().mainPage().renderer().renderCount();
    int repaints = 0;
    for (int second = 0; second < 3; ++second)
    {
        // Thirty ticks make one round of the loop, and the repaints asked for in all three rounds
        // are added up. Even one request in any of them fails the test.
        repaints += rig.ticks (30);
        shoot (rig); // painting asks for no repaint of its own
    }
    EXPECT_EQ (repaints, 0);
    // Three snapshots were painted but the LCD may be rendered only once: the first paint fills
    // the cache and the other two draw from it.
    EXPECT_EQ (rig.editor->parts().lcd().mainPage().renderer().renderCount(), renders + 1) << "an unchanged LCD is drawn from its cache";
    EXPECT_EQ (rig.ticks (30), 0);
}
