// The live parts painted over the panel picture: knob needles and lock rings,
// track cells, step pads, veils and the MIDI-learn outline. Each part is drawn
// only where the paint's clip reaches, so a zone repaint costs that zone.
#include "ui/editor/PanelDrawing.h"

#include "machines/ParamIds.h"
#include "ui/editor/PanelControls.h"
#include "ui/editor/SkinEditor.h"
#include "ui/editor/StepMenu.h"

#include <cmath>

namespace tarvo::ui
{
namespace
{
// The mark colours shared by the drawing below. Blue belongs to held steps and their locks, and
// green and red to track names; kTrigGlow and the alphas given at the calls let the picture show
// through.
const juce::Colour kLockBlue { 0xff2a5bd0 };
const juce::Colour kNeedle { 0xfff2f4f6 };
const juce::Colour kNameGreen { 0xff5ee08a };
const juce::Colour kNameRed { 0xffff4a36 };
const juce::Colour kNameOutline { 0xff1f1f21 };
const juce::Colour kTrigBar { 0xffe62820 };
const juce::Colour kTrigGlow { 0x55ff5040 };
const juce::Colour kMarkInk { 0xffebebeb };
} // namespace

juce::Rectangle<float> controlBounds (const juce::String& id)
{
    const auto* c = p2::find (id);
    return (c != nullptr ? *c : p2::kControls[0]).bounds().toFloat();
}

juce::Rectangle<float> inset (juce::Rectangle<float> r)
{
    // The position moves by one unit even when the size is clamped: a rectangle 1.5 wide comes out
    // 0 wide, not -0.5.
    return { r.getX() + 1, r.getY() + 1, std::max (r.getWidth() - 2, 0.0f), std::max (r.getHeight() - 2, 0.0f) };
}

float needleAngle (float value)
{
    // The sweep is 270 degrees. The last -90 turns the screen's zero angle, which points right, to
    // straight up, and angles grow clockwise because y grows downwards. A value of 0.25 gives
    // -67.5 - 90 = -157.5 degrees. The negative test comes first, so a missing value is not drawn
    // as a knob at its low end.
    const float degrees = value < 0.0f ? -90.0f : (std::min (value, 1.0f) - 0.5f) * 270.0f - 90.0f;
    return juce::degreesToRadians (degrees);
}

juce::Point<float> needleTip (juce::Rectangle<float> cap, float value)
{
    const float a = needleAngle (value), m = cap.getWidth() / 2;
    // The factor 0.86 is also the outer end in drawNeedle, and the two must change together. On a
    // cap 40 wide, m is 20 and the tip lies 17.2 from the centre.
    return cap.getCentre() + juce::Point<float> (std::cos (a), std::sin (a)) * (0.86f * m);
}

void drawNeedle (juce::Graphics& g, juce::Rectangle<float> cap, float value)
{
    const float a = needleAngle (value), m = cap.getWidth() / 2;
    const juce::Point<float> u = cap.getCentre(), d (std::cos (a), std::sin (a));
    const juce::Line<float> line (u + d * (0.2f * m), u + d * (0.86f * m));
    // The shadow goes first, lower by 1.2 and wider than the needle, so that it still shows at the
    // edges. For m = 20 it is 3 wide against 2.1.
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.drawLine ({ line.getStart().translated (0, 1.2f), line.getEnd().translated (0, 1.2f) }, 0.15f * m);
    g.setColour (kNeedle);
    g.drawLine (line, 0.105f * m);
}
} // namespace tarvo::ui

namespace tarvo::ui::panel
{
namespace
{
// The pad's drawing rectangle inside a step pad's control.
juce::Rectangle<float> padRect (juce::Rectangle<float> r)
{
    return { r.getX() + 7, r.getY() + 7.5f, std::max (r.getWidth() - 14, 0.0f), std::max (r.getHeight() - 15, 0.0f) };
}

void fillPadGradient (juce::Graphics& g, juce::Rectangle<float> pad, juce::Colour c, float centreAlpha, float cornerAlpha)
{
    // The gradient is radial, so the top left corner only sets its radius: centreAlpha in the
    // middle fades to cornerAlpha at the corners' distance.
    g.setGradientFill (juce::ColourGradient (c.withAlpha (centreAlpha), pad.getCentre(), c.withAlpha (cornerAlpha),
                                             pad.getTopLeft(), true));
    g.fillRoundedRectangle (pad, 6.0f);
}

// One phase lasts a whole period, so a blink takes two: with 200, times 0 to 199 are lit, 200 to
// 399 dark.
bool evenPhase (juce::uint32 ms, juce::uint32 period) { return (ms / period) % 2 == 0; }
} // namespace

void SkinEditor::drawLitParts (juce::Graphics& g)
{
    // The order is the stacking order. Veils come after the knobs, names and pads they tint, lamps
    // after the veils so that these do not dim them, and the learn outline on top.
    drawKnobs (g);
    drawTrackCells (g);
    drawSteps (g);
    drawVeils (g);
    drawLamps (g);
    if (processor.getMidiLearn().learnMode())
        drawLearnOutline (g);
}

void SkinEditor::drawKnobs (juce::Graphics& g)
{
    const auto* step = heldStep();
    for (int k = 0; k < 8; ++k)
    {
        const auto cap = controlBounds ("capData" + juce::String (k + 1));
        if (! g.clipRegionIntersects (cap.getSmallestIntegerContainer().expanded (2)))
            continue;
        drawNeedle (g, cap, knobValue (k));
        // Without a held step, lock stays -1, and that also keeps the next line from reading
        // through a null step.
        const int lock = step != nullptr ? processor.getKnobs().definition (k).lockIndex : -1;
        if (lock >= 0 && step->lockFor (lock) != nullptr)
        {
            g.setColour (kLockBlue.withAlpha (0.9f));
            g.drawEllipse (inset (cap), 1.6f);
        }
    }
    drawNeedle (g, controlBounds ("capLevel"), levelKnobValue());
    auto* master = processor.getParameterTree().getParameter (ParamIds::masterGain);
    // A missing parameter passes -1, which needleAngle turns into a needle pointing straight up.
    drawNeedle (g, controlBounds ("capMaster"), master != nullptr ? master->getValue() : -1.0f);
}

void SkinEditor::drawTrackCells (juce::Graphics& g)
{
    const auto now = tickMs;
    const int selected = processor.getLive().selectedTrack.load();
    const juce::Font font (15.0f, juce::Font::bold);
    for (int cell = 0; cell < kCells; ++cell)
    {
        const int t = trackForCell (cell);
        const auto r = controlBounds (trackCellId (cell));
        // A cell without a track has to be left before the shift below, which is undefined for a
        // negative count.
        if (t < 0 || ! g.clipRegionIntersects (r.getSmallestIntegerContainer()))
            continue;
        const bool muted = trackMuted (t);
        std::optional<juce::Colour> colour;
        // A prepared mute outranks flash and selection. In the dark half of the blink colour stays
        // empty, so the name is not painted and the picture shows.
        if ((pressState.preparedMutes() >> t) & 1)
        {
            if (evenPhase (now, 200))
                colour = kNameGreen;
        }
        else
        {
            // With the mute window open a lit name means an unmuted track; otherwise it marks the
            // selected one.
            const bool on = windowState.muteOpen() ? ! muted : t == selected;
            if (trackFlash[(size_t) t] > 0)
            {
                // A flash turns the name red on an unmuted track and green on a muted one that is
                // selected. A muted track that is not selected stays dark, as does a muted one in
                // the mute window, where on is simply the opposite of muted.
                if (on || ! muted)
                    colour = muted ? kNameGreen : kNameRed;
            }
            else if (on)
                colour = kNameGreen;
        }
        if (! colour)
            continue;
        juce::GlyphArrangement name;
        const auto box = inset (r);
        // The line is laid out at the origin and cut with an ellipsis at the box's width;
        // justifyGlyphs then moves it into the box.
        name.addCurtailedLineOfText (font, trackNameOfCell (cell), 0, 0, box.getWidth(), true);
        name.justifyGlyphs (0, name.getNumGlyphs(), box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                            juce::Justification::centred);
        g.setColour (kNameOutline);
        // Seven by five shifted copies make a dark border, 3 units wide at the sides and 2 above
        // and below. The coloured name must follow, since the copies cover its place too.
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                name.draw (g, juce::AffineTransform::translation ((float) dx, (float) dy));
        g.setColour (*colour);
        name.draw (g);
    }
}

void SkinEditor::drawSteps (juce::Graphics& g)
{
    const auto now = tickMs;
    const auto led = [&g] (int i, bool lit) {
        const auto r = controlBounds ("stepLed" + juce::String (i + 1));
        if (g.clipRegionIntersects (r.getSmallestIntegerContainer().expanded (1)))
            drawLed (g, r, lit, palette::kLedOn);
    };
    // The LEDs have four meanings, tested in this order: the song row's mutes, the live mutes, the
    // patterns of a bank, the steps. The first that applies returns, so no two paint the same LED.
    if (windowState.songOpen() && songColumn() == seq::SongField::mutes)
    {
        const auto& row = processor.getSong().song().rows[(size_t) juce::jlimit (0, 98, songRow)];
        // A set bit is a mute and darkens its LED: a mask of binary 101 leaves LEDs 1 and 3 dark.
        for (int i = 0; i < 16; ++i)
            led (i, ((row.mutes >> i) & 1) == 0);
        return;
    }
    if (windowState.muteOpen())
    {
        for (int i = 0; i < 16; ++i)
            led (i, ((pressState.preparedMutes() >> i) & 1) != 0 ? evenPhase (now, 200) : ! trackMuted (i));
        return;
    }
    auto& bank = processor.getPatterns();
    if (bank.padsPickPattern.load())
    {
        for (int o = 0; o < 16; ++o)
        {
            // Patterns are numbered through the banks, 16 to each: bank 2, pad index 3 is pattern
            // 35.
            const int p = bank.bankShown.load() * 16 + o;
            if (p == bank.currentIndex())
                fillPadGradient (g, padRect (controlBounds ("step" + juce::String (o + 1))), palette::kLedOn, 0.45f, 0.06f);
            // The pending pattern blinks even when it is also the current one. An empty pattern is
            // lit only while it is current.
            led (o, p == bank.pendingIndex() ? bank.blinkOn() : (! bank.pattern (p).empty() || p == bank.currentIndex()));
        }
        return;
    }
    drawStepPads (g);
}

void SkinEditor::drawStepPads (juce::Graphics& g)
{
    auto& knobs = processor.getKnobs();
    const auto& track = processor.getPatterns().current().tracks[juce::jlimit (0, 15, processor.getLive().selectedTrack.load())];
    const int length = track.length;
    for (int o = 0; o < 16; ++o)
    {
        const auto r = controlBounds ("step" + juce::String (o + 1));
        if (! g.clipRegionIntersects (r.getSmallestIntegerContainer().expanded (1)))
            continue;
        // The LED loop below asks for the same mapping, so a pad and its LED show the same step.
        const int s = knobs.targetStep (o);
        const auto pad = padRect (r);
        // The length test comes before the playhead, so a step past the track's end is darkened
        // even if it was the last one seen playing.
        if (s >= length)
        {
            g.setColour (juce::Colours::black.withAlpha (0.4f));
            g.fillRoundedRectangle (pad, 6.0f);
        }
        else if (s == playedStepSeen)
            fillPadGradient (g, pad, juce::Colours::white, 0.3f, 0.04f);

        const auto& step = track.steps[s];
        if (s < length && step.trig == 1)
        {
            g.setColour (kTrigBar);
            g.fillRoundedRectangle (r.getX() + 7, r.getY() + 5, r.getWidth() - 14, 4, 2.0f);
            g.setColour (kTrigGlow);
            // The glow reaches two units past the bar on every side and is mostly transparent, so
            // the bar shows through it.
            g.fillRoundedRectangle (r.getX() + 5, r.getY() + 3, r.getWidth() - 10, 8, 4.0f);
            g.setColour (kLockBlue.withAlpha (0.9f));
            // At most four dots are drawn, 7 units apart; a step with six locks looks like one
            // with four.
            for (int j = 0; j < std::min<int> (step.lockCount, 4); ++j)
                g.fillEllipse (pad.getX() + 6 + 7.0f * (float) j, pad.getY() + 6, 4, 4);
            if (step.probability <= 99)
            {
                g.setColour (palette::kLedOn);
                g.fillEllipse (pad.getRight() - 10, pad.getY() + 6, 4, 4);
            }
            if (step.slide != 0)
            {
                g.setColour (kLockBlue.withAlpha (0.95f));
                g.drawLine (pad.getX() + 6, pad.getBottom() - 6, pad.getRight() - 6, pad.getBottom() - 11, 1.6f);
            }
            StepMenu::drawMarks (g, pad, step, palette::kAccent, kMarkInk);
        }
        // The held pad and the selection bits count pads, not steps, hence o and not s.
        if (o == pressState.heldPad() || (pressState.selectionActive() && ((pressState.selectedSteps() >> o) & 1) != 0))
        {
            g.setColour (kLockBlue.withAlpha (0.9f));
            g.drawRoundedRectangle (pad, 6.0f, 1.8f);
        }
    }
    // LEDs have rectangles of their own, so they get their own loop and clip test: a repaint of
    // one LED need not touch its pad.
    for (int o = 0; o < 16; ++o)
    {
        const auto r = controlBounds ("stepLed" + juce::String (o + 1));
        if (! g.clipRegionIntersects (r.getSmallestIntegerContainer().expanded (1)))
            continue;
        const int s = knobs.targetStep (o);
        drawLed (g, r, s < length && track.steps[s].trig == 1, palette::kLedOn);
    }
}

void SkinEditor::drawVeils (juce::Graphics& g)
{
    const auto held = [&g] (juce::Rectangle<float> r) {
        g.setColour (juce::Colours::black.withAlpha (0.32f));
        g.fillRoundedRectangle (r.getX() + 1, r.getY() + 2, r.getWidth() - 2, r.getHeight() - 2, 6.0f);
    };
    const auto fill = controlBounds ("fillBtn");
    // A pressed fill button gets its veil from the press below. Without the pressId test it would
    // be darkened twice, to about 0.54 instead of 0.32.
    if (processor.getSequencer().fill.load() && pressId != "fillBtn" && fill.getWidth() >= 1 && fill.getHeight() >= 1)
        held (fill);
    if (flashTicks > 0 && flashId.isNotEmpty())
    {
        g.setColour (flashColour.withAlpha (0.45f));
        g.fillRoundedRectangle (inset (controlBounds (flashId)), 6.0f);
    }
    // A press hides the hover tint, as the return skips it; a flash is still painted, under the
    // press veil.
    if (pressId.isNotEmpty())
        return held (controlBounds (pressId));
    if (hoveredId().isNotEmpty())
    {
        g.setColour (juce::Colours::white.withAlpha (0.14f));
        g.fillRoundedRectangle (inset (controlBounds (hoveredId())), 6.0f);
    }
}

void SkinEditor::drawLearnOutline (juce::Graphics& g)
{
    auto id = processor.getMidiLearn().armedCommand();
    const int knob = processor.getMidiInput().knobCcLearn.load();
    if (id.isEmpty() && knob >= 0)
        id = "data" + juce::String (knob + 1);
    // The table is searched directly because controlBounds would answer an unknown id with the
    // first control and outline the wrong one. Ids with "bar:" belong to the top bar and get no
    // outline here.
    const auto* c = id.isEmpty() || id.startsWith ("bar:") ? nullptr : p2::find (id);
    if (c == nullptr)
        return;
    g.setColour (palette::kAccent);
    g.drawRoundedRectangle (c->bounds().toFloat().expanded (3), 4.0f, 2.5f);
}
} // namespace tarvo::ui::panel
