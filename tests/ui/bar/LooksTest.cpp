// The look-and-feels drawn offscreen: the level meter's segments, popup menu
// rows, knobs, text buttons, tick boxes and the dialog's alert box, checked at
// a few pixels (colours within a small tolerance), and the editor's own look.
#include "ui/bar/DialogLook.h"
#include "ui/bar/OptionLook.h"
#include "ui/editor/SkinEditor.h"

#include <gtest/gtest.h>

#include "PixelChecks.h"

#include <cmath>
#include <limits>

using tarvo::ui::DialogLook;
using tarvo::ui::OptionLook;
using tarvo::ui::SettingsLook;
using tarvo::ui::TarvoLook;

using tarvo::test::near;
using tarvo::test::pixelIs;

namespace
{
// An opaque canvas of one colour.
juce::Image canvas (int w, int h, juce::Colour ground)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    // The Graphics is a temporary that ends with this statement, so the fill is on the image
    // before it is returned.
    juce::Graphics (image).fillAll (ground);
    return image;
}

// Counts the pixels of the area that pass the test. Right and bottom edges are exclusive: { 0, 0,
// 60, 60 } visits 0 to 59 both ways.
int countWhere (const juce::Image& image, juce::Rectangle<int> area, std::function<bool (juce::Colour)> test)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += test (image.getPixelAt (x, y)) ? 1 : 0;
    return n;
}

// A grey or white pixel fails however bright it is, since its green is as high as its red. Blue is
// not looked at.
bool reddish (juce::Colour c) { return c.getRed() > 150 && c.getGreen() < 120; }
} // namespace

TEST (LevelMeter, LitSegmentCount)
{
    // The scale is not linear: half level lights 10 of the 12 segments, not 6. Levels above 1 stay
    // at 12, a tiny positive level still lights one, and zero, negative values and NaN light none.
    const std::pair<float, int> cases[] = {
        { 2.0f, 12 }, { 1.0f, 12 }, { 0.5f, 10 },  { 0.0001f, 1 }, { 0.0f, 0 },
        { -0.5f, 0 }, { -1e-9f, 0 }, { std::numeric_limits<float>::quiet_NaN(), 0 },
    };
    for (const auto& [level, lit] : cases)
        EXPECT_EQ (SettingsLook::litSegments (level), lit) << level;
}

TEST (LevelMeter, DrawnSegmentsAndAccentTop)
{
    SettingsLook look;
    // W = 125: segments 10 wide from x = 2.5, 3.5 .. 16.5 high; centres at x = 7 + 10 i.
    const auto ground = TarvoLook::kBackground.overlaidWith (TarvoLook::kFrame.withAlpha (0.55f));
    // The expected colours are stacked in the order of the painting: background, frame, then ink,
    // so a changed alpha in the look must be changed here as well.
    const auto lit = ground.overlaidWith (TarvoLook::kInk.withAlpha (0.85f));
    const auto dark = ground.overlaidWith (TarvoLook::kInk.withAlpha (0.1f));
    for (const auto& [level, n] : { std::pair { 2.0f, 12 }, { 0.0001f, 1 }, { -1.0f, 0 } })
    {
        auto image = canvas (125, 20, TarvoLook::kBackground);
        juce::Graphics g (image);
        look.drawLevelMeter (g, 125, 20, level);
        for (int i = 0; i < 12; ++i)
        {
            // Segments 0 to 8 light up in ink and 9 to 11 in the accent. At level 2 all twelve are
            // lit, at 0.0001 segment 0 alone, and at -1 the whole row stays dark.
            const auto expected = i >= n ? dark : i < 9 ? lit : TarvoLook::kAccent;
            EXPECT_TRUE (pixelIs (image, 7 + 10 * i, 10, expected)) << "level " << level << " segment " << i;
        }
        // Pixel 11 lies past the end of segment 0, whose centre is at 7, and before segment 1. Row
        // 1 below lies above the segments, which start at 3.5.
        EXPECT_TRUE (pixelIs (image, 11, 10, ground)) << "gap between segments";
        EXPECT_TRUE (pixelIs (image, 60, 1, ground)) << "frame inside";
    }
}

TEST (TarvoLook, PopupMenuBackgroundRowsAndSizes)
{
    TarvoLook look;
    // Green is not among the expected colours, so a pixel that the background leaves unpainted
    // fails the checks.
    auto image = canvas (200, 60, juce::Colours::green);
    {
        juce::Graphics g (image);
        look.drawPopupMenuBackground (g, 200, 60);
    }
    // The cream border is two pixels wide: columns 0 and 1 are cream, column 2 is already black.
    EXPECT_TRUE (pixelIs (image, 0, 0, TarvoLook::kCream));
    EXPECT_TRUE (pixelIs (image, 1, 30, TarvoLook::kCream));
    EXPECT_TRUE (pixelIs (image, 2, 30, TarvoLook::kBlack));
    EXPECT_TRUE (pixelIs (image, 100, 30, TarvoLook::kBlack));

    // Highlighted and active: a cream bar from x + 4; highlighted but inactive: none.
    auto row = [&look] (bool active, bool highlighted, bool ticked, bool sub) {
        // One row drawn alone on black. Its text and shortcut are empty so that no letters cover
        // the pixels being checked.
        auto im = canvas (200, 24, TarvoLook::kBlack);
        juce::Graphics g (im);
        look.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, active, highlighted, ticked, sub, "", "", nullptr, nullptr);
        return im;
    };
    // On a 200 x 24 row the bar runs from x = 4 to 195 and from y = 1 to 22. The pixels at x = 3
    // and in row 0 just outside it stay black.
    const auto lit = row (true, true, false, false);
    EXPECT_TRUE (pixelIs (lit, 4, 1, TarvoLook::kCream));
    EXPECT_TRUE (pixelIs (lit, 195, 22, TarvoLook::kCream));
    EXPECT_TRUE (pixelIs (lit, 3, 12, TarvoLook::kBlack));
    EXPECT_TRUE (pixelIs (lit, 100, 0, TarvoLook::kBlack));
    EXPECT_TRUE (pixelIs (row (false, true, false, false), 100, 12, TarvoLook::kBlack));

    // A ticked row with a submenu: the 6 x 6 square at (w - 18, h / 2 - 3) and the chevron at w - 14.
    const auto both = row (true, false, true, true);
    // With w = 200 and h = 24 the square starts at (182, 9) and ends before (188, 15), so (184,
    // 11) is inside it.
    EXPECT_TRUE (pixelIs (both, 184, 11, TarvoLook::kCream));
    EXPECT_GT (countWhere (both, { 180, 5, 8, 14 }, [] (juce::Colour c) { return c.getBrightness() > 0.5f; }), 8);
    // An inactive row keeps its tick in the same place, faded to 32% cream.
    const auto inactiveTick = row (false, false, true, false);
    EXPECT_TRUE (pixelIs (inactiveTick, 184, 11, TarvoLook::kBlack.overlaidWith (TarvoLook::kCream.withAlpha (0.32f))));

    // An item is as wide as its text plus 64, so an empty one is 64 wide; its height is 24
    // although 20 is passed in. A separator ignores its text and takes 50 x 9.
    int w = 0, h = 0;
    look.getIdealPopupMenuItemSize ("", false, 20, w, h);
    EXPECT_EQ (juce::Point<int> (w, h), juce::Point<int> (64, 24));
    look.getIdealPopupMenuItemSize ("Whatever", true, 20, w, h);
    EXPECT_EQ (juce::Point<int> (w, h), juce::Point<int> (50, 9));
    look.getIdealPopupMenuItemSize ("Learn MIDI", false, 20, w, h);
    EXPECT_EQ (w, (int) std::ceil (TarvoLook::menuFont (14, true).getStringWidthFloat ("Learn MIDI")) + 64);
}

TEST (TarvoLook, RotaryValueArcOnlyAboveZero)
{
    TarvoLook look;
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    slider.setSize (60, 60);
    // The sweep is 1.6 pi, from lower left clockwise to lower right, and its middle, 1.2 pi + 0.8
    // pi = 2 pi, points straight up.
    const float start = juce::MathConstants<float>::pi * 1.2f, end = juce::MathConstants<float>::pi * 2.8f;
    auto draw = [&] (float p) {
        auto im = canvas (60, 60, TarvoLook::kBackground);
        juce::Graphics g (im);
        look.drawRotarySlider (g, 0, 0, 60, 60, p, start, end, slider);
        return im;
    };
    EXPECT_EQ (countWhere (draw (0.0f), { 0, 0, 60, 60 }, reddish), 0);
    // A value this close to zero draws no arc either, so a knob at rest shows no red speck.
    EXPECT_EQ (countWhere (draw (0.001f), { 0, 0, 60, 60 }, reddish), 0);
    const auto full = draw (1.0f);
    EXPECT_GT (countWhere (full, { 0, 0, 60, 60 }, reddish), 100);
    // r = 27, t = 3.78: the arc's middle (angle 2 pi, straight up) sits near (30, 4.9).
    EXPECT_TRUE (reddish (full.getPixelAt (30, 5)));
    // The pointer at p = 0.5 points straight up through (30, 15).
    const auto half = draw (0.5f);
    EXPECT_GT (half.getPixelAt (30, 15).getBrightness(), 0.6f);
    // At p = 0 the pointer sits at 1.2 pi, to the lower left, which leaves (30, 15) dark. This
    // shows that the bright pixel above came from the pointer.
    EXPECT_LT (draw (0.0f).getPixelAt (30, 15).getBrightness(), 0.2f);
}

TEST (TarvoLook, TextButtonBackgroundsInTheMainAndDialogLooks)
{
    TarvoLook main;
    DialogLook& dialog = tarvo::ui::dialogLook();
    juce::TextButton button ("OK");
    button.setSize (80, 24);
    // Paints the background alone, without the label, so (40, 3) and (40, 12) show the fill. The
    // button is captured by reference: the setEnabled call below changes what later calls draw.
    auto paint = [&button] (juce::LookAndFeel& look, bool hover, bool down) {
        auto im = canvas (80, 24, TarvoLook::kBlack);
        juce::Graphics g (im);
        look.drawButtonBackground (g, button, juce::Colours::transparentBlack, hover, down);
        return im;
    };
    // In the main look an idle button draws no fill, a press washes it with 30% accent and a hover
    // with 10% ink.
    EXPECT_TRUE (pixelIs (paint (main, false, false), 40, 3, TarvoLook::kBlack));
    EXPECT_TRUE (pixelIs (paint (main, false, true), 40, 3, TarvoLook::kBlack.overlaidWith (TarvoLook::kAccent.withAlpha (0.3f))));
    EXPECT_TRUE (pixelIs (paint (main, true, false), 40, 3, TarvoLook::kBlack.overlaidWith (TarvoLook::kInk.withAlpha (0.1f))));

    // The dialog look fills a pressed button with solid cream instead of a wash.
    EXPECT_TRUE (pixelIs (paint (dialog, false, true), 40, 12, TarvoLook::kCream));
    const auto idle = paint (dialog, false, false);
    EXPECT_TRUE (pixelIs (idle, 40, 12, TarvoLook::kBlack));
    // The square outline of the inset rectangle covers rows 0 and 1 by halves.
    EXPECT_GT (idle.getPixelAt (40, 0).getBrightness(), 0.3f);
    EXPECT_GT (idle.getPixelAt (40, 1).getBrightness(), 0.3f);
    button.setEnabled (false);
    EXPECT_TRUE (pixelIs (paint (main, true, true), 40, 3, TarvoLook::kBlack)) << "a disabled button has no background";
}

TEST (TarvoLook, DisabledTickedBoxNeverShowsTheAccent)
{
    SettingsLook look;
    juce::ToggleButton toggle;
    // The box is ticked in both states; hover and press stay off, so the two images differ by the
    // enabled flag alone.
    auto box = [&] (bool enabled) {
        auto im = canvas (20, 20, TarvoLook::kBlack);
        juce::Graphics g (im);
        look.drawTickBox (g, toggle, 0, 0, 20, 20, true, enabled, false, false);
        return im;
    };
    EXPECT_TRUE (pixelIs (box (true), 10, 10, TarvoLook::kAccent));
    // The disabled mark is ink at 35% over the box's background. The pixel at x = 3 below lies
    // between the frame and the mark, and shows that background unmixed.
    EXPECT_TRUE (pixelIs (box (false), 10, 10, TarvoLook::kBackground.overlaidWith (TarvoLook::kInk.withAlpha (0.35f))));
    EXPECT_TRUE (pixelIs (box (true), 3, 10, TarvoLook::kBackground));
}

TEST (DialogLook, FontsColoursAndButtonHeight)
{
    auto& look = tarvo::ui::dialogLook();
    // The addresses are compared, so a look returned by value or rebuilt on each call would not
    // pass.
    EXPECT_EQ (&look, &tarvo::ui::dialogLook()) << "one per process";
    EXPECT_EQ (look.getAlertWindowButtonHeight(), 26);
    EXPECT_EQ (look.getAlertWindowTitleFont(), DialogLook::font (14, true));
    EXPECT_EQ (look.getAlertWindowMessageFont(), DialogLook::font (13, true));
    EXPECT_EQ (look.getAlertWindowFont(), DialogLook::font (13, true));
    EXPECT_EQ (DialogLook::font (13, true).getTypefaceName(), juce::Font::getDefaultMonospacedFontName());
    EXPECT_TRUE (DialogLook::font (13, true).isBold());
    EXPECT_FALSE (TarvoLook::menuFont (12, false).isBold());
    EXPECT_EQ (look.findColour (juce::AlertWindow::backgroundColourId), TarvoLook::kBlack);
    EXPECT_EQ (look.findColour (juce::TextEditor::outlineColourId), TarvoLook::kCream.withAlpha (0.6f));
    EXPECT_EQ (look.findColour (juce::ListBox::backgroundColourId), TarvoLook::kFrame.withAlpha (0.55f));
    EXPECT_EQ (look.findColour (juce::TextButton::buttonColourId), TarvoLook::kFrame);
}

TEST (DialogLook, AlertBoxFrames)
{
    // Green shows up any part of the box that drawFrame leaves unpainted.
    auto image = canvas (240, 120, juce::Colours::green);
    {
        juce::Graphics g (image);
        DialogLook::drawFrame (g, { 0, 0, 240, 120 });
    }
    // The inset outline covers pixels 0 and 1 by halves, the inner frame 4 and 5.
    const auto half = TarvoLook::kBlack.interpolatedWith (TarvoLook::kCream, 0.5f);
    // Edge pixels get a tolerance of 12 instead of 4, since half-covered pixels depend on how the
    // renderer rounds.
    EXPECT_TRUE (pixelIs (image, 0, 60, half, 12));
    EXPECT_TRUE (pixelIs (image, 1, 60, half, 12));
    EXPECT_TRUE (pixelIs (image, 120, 119, half, 12));
    EXPECT_TRUE (pixelIs (image, 2, 60, TarvoLook::kBlack));
    // An eighth of cream is half coverage of a line drawn at a quarter of its strength.
    EXPECT_TRUE (pixelIs (image, 4, 60, TarvoLook::kBlack.interpolatedWith (TarvoLook::kCream, 0.125f), 12));
    EXPECT_TRUE (pixelIs (image, 7, 60, TarvoLook::kBlack));
    EXPECT_TRUE (pixelIs (image, 120, 60, TarvoLook::kBlack));
}

TEST (OptionLook, OutlineInItsInk)
{
    OptionLook look;
    // The ink is set before painting because the outline is drawn in it.
    look.setInk (juce::Colour (0xff8d979f));
    juce::TextButton button;
    button.setSize (60, 24);
    auto paint = [&] (bool hover) {
        auto im = canvas (60, 24, TarvoLook::kBlack);
        juce::Graphics g (im);
        look.drawButtonBackground (g, button, {}, hover, false);
        return im;
    };
    // Bounds reduced by 1 and 2: the top edge runs along y = 2.
    EXPECT_TRUE (pixelIs (paint (false), 30, 12, TarvoLook::kBlack));
    // The outline's exact shade depends on antialiasing, so this asks only that something brighter
    // than the black ground is there.
    EXPECT_GT (paint (false).getPixelAt (30, 2).getBrightness(), 0.1f);
    EXPECT_TRUE (pixelIs (paint (true), 30, 12, TarvoLook::kBlack.overlaidWith (juce::Colours::white.withAlpha (0.1f))));
}

TEST (TarvoLook, TheEditorOpensItsMenusWithTheMainLook)
{
    // The processor is declared before its editor and so destroyed after it, as JUCE requires.
    auto owner = std::make_unique<TarvoAudioProcessor>();
    std::unique_ptr<juce::AudioProcessorEditor> editor (owner->createEditor());
    auto* panel = dynamic_cast<tarvo::ui::panel::SkinEditor*> (editor.get());
    // Stops here on another editor type, before panel is dereferenced.
    ASSERT_NE (panel, nullptr);
    EXPECT_NE (dynamic_cast<TarvoLook*> (panel->getProjectWindow().pageMenuLook()), nullptr);
    EXPECT_EQ (panel->menuLook().findColour (juce::PopupMenu::highlightedBackgroundColourId),
               TarvoLook::kAccent.withAlpha (0.35f));
}
