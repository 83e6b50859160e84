// The bar's button look drawn offscreen, and the standalone window controls:
// when they show, their zones and the slots they call.
#include "engine/StandaloneHost.h"
#include "ui/bar/BarLook.h"
#include "ui/bar/TopBar.h"

#include <gtest/gtest.h>

#include "PixelChecks.h"

using tarvo::ui::BarButton;
using tarvo::ui::BarLook;
using tarvo::ui::TarvoLook;
using tarvo::test::pixelIs;

namespace
{
// A 120 x 30 bar button drawn by the bar's look on the bar's ground.
struct Drawn
{
    // Declared before the button, so it is destroyed after it; the button does not own its look
    // and feel.
    BarLook look;
    BarButton button { "X" };

    // The flags are lamp, toggled, held and enabled, in that order: Drawn (true, false, true,
    // true) is an enabled lamp button that is held but not toggled. Held travels as a component
    // property, apart from the toggle state, so the look has to read both.
    Drawn (bool lamp, bool toggled, bool held, bool enabled)
    {
        button.setLookAndFeel (&look);
        button.setBounds (0, 0, 120, 30);
        button.getProperties().set ("mode", lamp);
        button.getProperties().set ("tenu", held);
        button.setToggleState (toggled, juce::dontSendNotification);
        button.setEnabled (enabled);
    }
    ~Drawn() { button.setLookAndFeel (nullptr); }

    juce::Image image()
    {
        juce::Image img (juce::Image::ARGB, 120, 30, true);
        juce::Graphics g (img);
        // The button's fill and lines are translucent, so the ground goes down first; the expected
        // colours are blends over it.
        g.fillAll (TarvoLook::kBackground);
        // Paints straight into the image, so no window is needed; true ignores the component's own
        // alpha.
        button.paintEntireComponent (g, true);
        return img;
    }
};

// Exact comparison, with no tolerance. It walks the size of the first image, so both must be
// equally large, as the 120 x 30 images from Drawn are.
bool sameImages (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

juce::Colour ground() { return TarvoLook::kBackground; }
} // namespace

TEST (BarLook, HeldLightsAButtonExactlyLikeAToggle)
{
    Drawn held (true, false, true, true), toggled (true, true, false, true), plain (true, false, false, true);
    const auto a = held.image();
    EXPECT_TRUE (sameImages (a, toggled.image()));
    EXPECT_FALSE (sameImages (a, plain.image()));
    // Lamp: a filled accent square at (6.5, 12.5) of 5 x 5; the fill under it is the accent at 0.3.
    EXPECT_TRUE (pixelIs (a, 9, 15, TarvoLook::kAccent));
    // The lamp ends at x 11.5, so x 30 is clear of it and shows the button's fill over the ground.
    EXPECT_TRUE (pixelIs (a, 30, 3, ground().overlaidWith (TarvoLook::kAccent.withAlpha (0.3f))));
    EXPECT_TRUE (BarLook::isLit (held.button));
    EXPECT_FALSE (BarLook::isLit (plain.button));
    // The button colour plays no part.
    plain.button.setColour (juce::TextButton::buttonColourId, TarvoLook::kAccent);
    // The image is drawn again after the colour change; the unlit button still shows bare ground
    // where an accent fill would be seen.
    EXPECT_TRUE (pixelIs (plain.image(), 30, 3, ground()));
}

TEST (BarLook, LampOutlineAndFrameFadeWhenDisabled)
{
    struct Case
    {
        bool enabled;
        float lampAlpha, frameAlpha;
    };
    for (const auto& c : { Case { true, 0.45f, 0.28f }, Case { false, 0.12f, 0.1f } })
    {
        Drawn d (true, false, false, c.enabled);
        const auto img = d.image();
        // With the lamp square running from 6.5 to 11.5 across and 12.5 to 17.5 down, (6, 15) is
        // on its left edge and (9, 15) at its centre. The third pixel, (60, 0), is on the frame's
        // top row.
        EXPECT_TRUE (pixelIs (img, 6, 15, ground().overlaidWith (TarvoLook::kInk.withAlpha (c.lampAlpha))))
            << "lamp outline, enabled " << c.enabled;
        EXPECT_TRUE (pixelIs (img, 9, 15, ground())) << "an unlit lamp is not filled";
        EXPECT_TRUE (pixelIs (img, 60, 0, ground().overlaidWith (TarvoLook::kInk.withAlpha (c.frameAlpha))))
            << "frame, enabled " << c.enabled;
    }
}

namespace
{
// Fills the window slots for one test and empties them again.
struct StandaloneSlots : ::testing::Test
{
    // GoogleTest builds a new fixture for each test, so the counters start from zero.
    int options = 0, minimise = 0, close = 0;
    juce::Component* optionsFrom = nullptr;

    void SetUp() override
    {
        // The host is shared by the whole process and these lambdas capture the fixture. TearDown
        // has to empty the slots before the fixture goes, also because a test further down expects
        // a host without slots.
        auto& host = korvel::standaloneHost();
        host.options = [this] (juce::Component* c) {
            ++options;
            optionsFrom = c;
        };
        host.minimise = [this] { ++minimise; };
        host.close = [this] { ++close; };
    }
    void TearDown() override
    {
        auto& host = korvel::standaloneHost();
        host.options = nullptr;
        host.minimise = nullptr;
        host.close = nullptr;
    }

    // The position is relative to the component and may lie outside it, which the tests use for
    // releases beyond the edge.
    static juce::MouseEvent at (juce::Component& c, float x, float y)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> pos (x, y);
        return { juce::Desktop::getInstance().getMainMouseSource(), pos, juce::ModifierKeys(), 1.0f, 0.0f, 0.0f,
                 0.0f, 0.0f, &c, &c, now, pos, now, 1, false };
    }
};
} // namespace

TEST_F (StandaloneSlots, WindowControlZonesCallTheirSlots)
{
    auto p = std::make_unique<TarvoAudioProcessor>();
    tarvo::ui::TopBar bar (*p);
    bar.setBounds (0, 0, 1544, tarvo::ui::TopBar::kHeight);
    ASSERT_TRUE (bar.showsWindowControls());
    auto& controls = bar.windowControls();
    EXPECT_EQ (controls.getParentComponent(), &bar);
    // 1544 - 6 - 120 = 1418, so the controls cover x 1418 to 1538 and leave 6 pixels free on the
    // right.
    EXPECT_EQ (controls.getBounds(), juce::Rectangle<int> (1544 - 6 - 120, 4, 120, 36));
    EXPECT_EQ (controls.getInk(), TarvoLook::kInk);

    struct Case
    {
        float x;
        int options, minimise, close;
    };
    // The counts are running totals over the four clicks, so the order of the rows matters. They
    // pin the zone edges: 63 still calls options, 64 and 91 call minimise, 92 calls close.
    for (const auto& c : { Case { 63, 1, 0, 0 }, Case { 64, 1, 1, 0 }, Case { 91, 1, 2, 0 }, Case { 92, 1, 2, 1 } })
    {
        controls.mouseMove (at (controls, c.x, 18));
        EXPECT_EQ ((int) controls.hovered(), (int) korvel::WindowControls::zoneAt ((int) c.x));
        controls.mouseUp (at (controls, c.x, 18));
        EXPECT_EQ (options, c.options) << c.x;
        EXPECT_EQ (minimise, c.minimise) << c.x;
        EXPECT_EQ (close, c.close) << c.x;
    }
    EXPECT_EQ (optionsFrom, &controls);

    // A release after the mouse left the controls does nothing.
    controls.mouseUp (at (controls, 130, 18));
    // x 100 lies within the close zone, but y -3 is above the controls: the height has to be
    // checked too, or close would reach 2.
    controls.mouseUp (at (controls, 100, -3));
    EXPECT_EQ (close, 1);
    controls.mouseExit (at (controls, 130, 18));
    EXPECT_EQ (controls.hovered(), korvel::WindowControls::none);
}

TEST (WindowControls, NoStandaloneHostNoControls)
{
    // A plain TEST without the fixture, so the host's slots are empty and the controls are not
    // added to the bar.
    auto p = std::make_unique<TarvoAudioProcessor>();
    tarvo::ui::TopBar bar (*p);
    bar.setBounds (0, 0, 1800, tarvo::ui::TopBar::kHeight);
    EXPECT_FALSE (bar.showsWindowControls());
    EXPECT_EQ (bar.windowControls().getParentComponent(), nullptr);
    // The message line begins 8 pixels after the LIMIT button.
    EXPECT_EQ (bar.commands().commandButton ("limit")->getRight() + 8, bar.labels().messageLine().getX())
        << "the message line takes the room";
}
