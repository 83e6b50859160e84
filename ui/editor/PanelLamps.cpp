// LEDs, lit labels and lit buttons of the panel.
#include "ui/editor/PanelDrawing.h"
#include "ui/editor/SkinEditor.h"

namespace tarvo::ui
{
namespace
{
struct LensColours
{
    juce::Colour core, bright, middle, dark, darker;
};
const LensColours kGreenLens { juce::Colour (0xffb8ffcc), juce::Colour (0xff38e070), juce::Colour (0xff0f8a3a),
                               juce::Colour (0xff1e5a30), juce::Colour (0xff06200e) };
const LensColours kRedLens { juce::Colour (0xffffc070), juce::Colour (0xffff3418), juce::Colour (0xffb01206),
                             juce::Colour (0xff6e140c), juce::Colour (0xff260403) };

void fillCircle (juce::Graphics& g, juce::Point<float> c, float radius)
{
    g.fillEllipse (c.x - radius, c.y - radius, 2 * radius, 2 * radius);
}

void radialFill (juce::Graphics& g, juce::Colour from, juce::Point<float> centre, juce::Colour to,
                 juce::Point<float> edge)
{
    g.setGradientFill (juce::ColourGradient (from, centre, to, edge, true));
}
} // namespace

void drawLed (juce::Graphics& g, juce::Rectangle<float> r, bool lit, juce::Colour c)
{
    if (r.getWidth() <= 0 || r.getHeight() <= 0)
        return;
    const auto centre = r.getCentre();
    const float radius = r.getWidth() / 2 - 0.5f, lens = 0.7f * radius;
    if (lit)
    {
        radialFill (g, c.withAlpha (0.45f), centre, c.withAlpha (0.0f), centre.translated (radius, 0));
        fillCircle (g, centre, radius);
    }
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff5a5a5e), centre.translated (0, -radius),
                                             juce::Colour (0xff0e0e10), centre.translated (0, radius), false));
    fillCircle (g, centre, 2.2f + lens);
    g.setColour (juce::Colour (0xff141416));
    fillCircle (g, centre, 1.0f + lens);

    const auto& p = c.getGreen() > c.getRed() ? kGreenLens : kRedLens;
    radialFill (g, lit ? p.bright : p.dark, centre.translated (-0.2f * lens, -0.25f * lens), lit ? p.middle : p.darker,
                centre.translated (0.9f * lens, 0.9f * lens));
    fillCircle (g, centre, lens);
    if (lit)
    {
        radialFill (g, p.core, centre, p.core.withAlpha (0.0f), centre.translated (0.6f * lens, 0));
        fillCircle (g, centre, 0.6f * lens);
    }
    g.setColour (juce::Colours::white.withAlpha (lit ? 0.45f : 0.22f));
    g.fillEllipse (centre.x - 0.55f * lens, centre.y - 0.72f * lens, 0.55f * lens, 0.36f * lens);
}
} // namespace tarvo::ui

namespace tarvo::ui::panel
{
namespace
{
const juce::Colour kLitOnDark { 0xffff5a46 };
const juce::Colour kLitOnLight { 0xffd9301f };
const juce::Colour kVeilRed { 0xffd64636 };
constexpr const char* kBankLetters[] = { "patA", "patB", "patC", "patD", "patE", "patF", "patG", "patH" };

} // namespace

bool SkinEditor::drawLitLabel (juce::Graphics& g, const char* id, juce::Colour c)
{
    const auto* e = p2::labelFor (id);
    const auto& image = dark ? darkPanel : lightPanel;
    if (e == nullptr || ! image.isValid())
        return false;
    const int k = std::max (1, image.getWidth() / p2::kPanelWidth);
    g.drawImage (image, e->x - 3, e->y - 1, e->w + 6, e->h + 2, (e->x - 3 + e->eraseOffset) * k, (e->y - 1) * k,
                 (e->w + 6) * k, (e->h + 2) * k);

    juce::GlyphArrangement text;
    text.addLineOfText (juce::Font ((float) e->h / 0.72f, juce::Font::bold), e->text, 0, 0);
    const auto box = text.getBoundingBox (0, -1, true);
    if (box.getWidth() <= 0)
        return true;
    const auto place = juce::AffineTransform::translation (-box.getX(), -box.getCentreY())
                           .scaled ((float) e->w / box.getWidth(), 1.0f)
                           .translated ((float) e->x, (float) e->y + (float) e->h / 2);
    const auto d = c == palette::kLedOn || c == palette::kLampRed ? (dark ? kLitOnDark : kLitOnLight) : c;
    g.setColour (d.withAlpha (0.2f));
    for (auto [dx, dy] : { std::pair { -1.3f, 0.0f }, { 1.3f, 0.0f }, { 0.0f, -1.3f }, { 0.0f, 1.3f } })
        text.draw (g, place.translated (dx, dy));
    g.setColour (d);
    text.draw (g, place);
    return true;
}

void SkinEditor::litButton (juce::Graphics& g, const char* id, juce::Colour c)
{
    if (drawLitLabel (g, id, c))
        return;
    g.setColour ((c == palette::kLedOn ? kVeilRed : c).withAlpha (0.12f));
    g.fillRoundedRectangle (inset (controlBounds (id)), 6.0f);
}

void SkinEditor::drawLamps (juce::Graphics& g)
{
    const auto now = tickMs;
    const auto led = [&g] (const char* id, bool lit, juce::Colour c = palette::kLedOn) {
        const auto r = controlBounds (id);
        if (g.clipRegionIntersects (r.getSmallestIntegerContainer().expanded (1)))
            drawLed (g, r, lit, c);
    };
    auto& bank = processor.getPatterns();
    auto& live = processor.getLive();
    auto& panel = processor.getPanel();
    auto& input = processor.getMidiInput();
    const bool picking = bank.padsPickPattern.load();
    const int stepPage = panel.stepPage.load();
    const bool playing = processor.getSequencer().playing.load();
    const int track = juce::jlimit (0, 15, live.selectedTrack.load());
    const int caught = live.playingStep[(size_t) track].load();
    const int playedPage = playing && caught >= 0 ? std::min ((caught >> 4) & 15, 3) : -1;
    constexpr const char* kBarLeds[] = { "barLed1", "barLed2", "barLed3", "barLed4" };
    for (int i = 0; i < 4; ++i)
    {
        bool on = picking ? i == bank.bankShown.load() % 4 : i == stepPage;
        if (! picking && playedPage == i && playedPage != stepPage)
            on = (now / 220) % 2 == 0;
        led (kBarLeds[i], on);
    }
    const int page = panel.trackPage.load();
    led ("pageLed1", page == 0);
    led ("pageLed2", page == 1 || page == 2);
    led ("pageLed3", page == 3);
    led ("classicLed", ! live.locksOn.load());
    led ("extendedLed", live.locksOn.load());
    const bool songMode = processor.getSong().songMode();
    led ("patternLed", ! songMode);
    led ("songLed", songMode);
    led ("tempoLed", tempoLedSeen);
    led ("recLed", live.recordOn.load() && recBlinkSeen);
    led ("playLed", playing, palette::kLampGreen);

    if (pressState.functionLatch())
        litButton (g, "functionBtn", palette::kLedOn);
    if (pressState.accentArmed())
        litButton (g, "accentBtn", palette::kLedOn);
    if (pressState.swingArmed())
        litButton (g, "swingBtn", palette::kLedOn);
    if (pressState.slideArmed())
        litButton (g, "slideBtn", palette::kLedOn);
    led ("bankGroupLed", false);
    led ("bankRowLed", false);

    const int b = picking ? bank.bankShown.load() : bank.currentIndex() / 16;
    if (b >= 0 && b < 8)
        litButton (g, kBankLetters[b], palette::kLedOn);
    if (input.padBaseMode.load())
        litButton (g, "altBtn", input.padsSelectPatterns.load() ? palette::kLampRed : palette::kLedOn);
    if (input.learnFlags.load() != 0)
        litButton (g, "reloadBtn", palette::kLedOn);
    if (input.keyMode.load())
        litButton (g, "keyBtn", palette::kLedOn);
    if (live.soloMask.load() != 0)
        litButton (g, "soloBtn", palette::kLedOn);
    if (windowState.muteOpen())
        litButton (g, "muteBtn", palette::kLedOn);
    else if (trackMuted (track))
        litButton (g, "muteBtn", palette::kLampRed);
}
} // namespace tarvo::ui::panel
