// The lit parts painted over the panel picture: knob needles and lock rings,
// track names, step pads and LEDs, veils, lamps, lit labels and the MIDI-learn
// outline. Each part is drawn only where the paint's clip reaches, so a zone
// repaint costs that zone.
#include "ui/editor/LitParts.h"

#include "machines/ParamIds.h"
#include "ui/editor/PanelControls.h"
#include "ui/editor/PanelDrawing.h"
#include "ui/editor/PanelPalette.h"
#include "ui/editor/StepMenu.h"
#include "ui/editor/TrackMute.h"
#include "ui/TextFit.h"

namespace tarvo::ui::panel
{
namespace
{
const juce::Colour kLockBlue { 0xff2a5bd0 };
const juce::Colour kNameGreen { 0xff5ee08a };
const juce::Colour kNameRed { 0xffff4a36 };
const juce::Colour kNameOutline { 0xff1f1f21 };
const juce::Colour kTrigBar { 0xffe62820 };
const juce::Colour kTrigGlow { 0x55ff5040 };
const juce::Colour kMarkInk { 0xffebebeb };
const juce::Colour kLitOnDark { 0xffff5a46 };
const juce::Colour kLitOnLight { 0xffd9301f };
const juce::Colour kVeilRed { 0xffd64636 };
// Button ids by bank index; drawLamps() checks for 0 to 7 before indexing.
constexpr const char* kBankLetters[] = { "patA", "patB", "patC", "patD", "patE", "patF", "patG", "patH" };

// The pad's drawing rectangle inside a step pad's control.
juce::Rectangle<float> padRect (juce::Rectangle<float> r)
{
    // A 60 x 60 control gives a pad of 46 x 45. The lower limit of 0 keeps a control smaller than
    // the margins from giving a negative size.
    return { r.getX() + 7, r.getY() + 7.5f, std::max (r.getWidth() - 14, 0.0f), std::max (r.getHeight() - 15, 0.0f) };
}

// The gradient is radial, from the pad's centre out to its corner, so the middles of the edges
// stay nearer the centre's opacity than the corners do.
void fillPadGradient (juce::Graphics& g, juce::Rectangle<float> pad, juce::Colour c, float centreAlpha, float cornerAlpha)
{
    g.setGradientFill (juce::ColourGradient (c.withAlpha (centreAlpha), pad.getCentre(), c.withAlpha (cornerAlpha),
                                             pad.getTopLeft(), true));
    g.fillRoundedRectangle (pad, 6.0f);
}

// Blinks from the clock alone, with no state kept: for period 200, 0 to 199 ms is on and 200 to
// 399 off. Callers with the same time and period blink together.
bool evenPhase (juce::uint32 ms, juce::uint32 period) { return (ms / period) % 2 == 0; }
} // namespace

LitParts::LitParts (const Sources& sources, const PressState& p, const WindowState& w, const EditorTick& t)
    : in (sources), presses (p), windows (w), tick (t)
{
}

// Later parts are painted over earlier ones, so veils darken the finished pads and the learn
// outline stays on top.
void LitParts::draw (juce::Graphics& g, bool dark, const juce::Image& panelPicture)
{
    // Both are set before any part is drawn because drawLitLabel() reads them. The picture is kept
    // as a pointer to the caller's image, so rely on it only during this call.
    darkTheme = dark;
    picture = &panelPicture;
    drawKnobs (g);
    drawTrackCells (g);
    drawSteps (g);
    drawVeils (g);
    drawLamps (g);
    if (in.midiLearn.learnMode())
        drawLearnOutline (g);
}

void LitParts::drawKnobs (juce::Graphics& g)
{
    const auto* step = links.heldStep();
    for (int k = 0; k < 8; ++k)
    {
        const auto cap = controlBounds ("capData" + juce::String (k + 1));
        if (! g.clipRegionIntersects (cap.getSmallestIntegerContainer().expanded (2)))
            continue;
        drawNeedle (g, cap, links.knobValue (k));
        // With no held step this stays -1, which also keeps the test below from reading through a
        // null step.
        const int lock = step != nullptr ? in.knobs.definition (k).lockIndex : -1;
        if (lock >= 0 && step->lockFor (lock) != nullptr)
        {
            g.setColour (kLockBlue.withAlpha (0.9f));
            g.drawEllipse (inset (cap), 1.6f);
        }
    }
    drawNeedle (g, controlBounds ("capLevel"), links.levelKnobValue());
    auto* master = in.parameters.getParameter (ParamIds::masterGain);
    // getValue() is normalised to 0 to 1, so -1 marks a missing parameter and cannot be mistaken
    // for a real value.
    drawNeedle (g, controlBounds ("capMaster"), master != nullptr ? master->getValue() : -1.0f);
}

// Recolours the track names printed on the panel. A cell that ends up with no colour is skipped,
// and the printed name stays visible.
void LitParts::drawTrackCells (juce::Graphics& g)
{
    const auto now = tick.nowMs();
    const int selected = in.live.selectedTrack.load();
    const auto font = nameFace->font (kCellNameHeight);
    for (int cell = 0; cell < kCells; ++cell)
    {
        const int t = trackForCell (cell);
        const auto r = controlBounds (trackCellId (cell));
        if (t < 0 || ! g.clipRegionIntersects (r.getSmallestIntegerContainer()))
            continue;
        const bool muted = trackMuted (in.parameters, t);
        std::optional<juce::Colour> colour;
        // Prepared mutes come before every other state: bit t of the mask makes the name of track
        // t blink, green for 200 ms and then as printed for 200 ms.
        if ((presses.preparedMutes() >> t) & 1)
        {
            if (evenPhase (now, 200))
                colour = kNameGreen;
        }
        else
        {
            // With the mute window open a lit name means an unmuted track; otherwise it means the
            // selected one.
            const bool on = windows.muteOpen() ? ! muted : t == selected;
            if (tick.trackFlashing (t))
            {
                // A flash turns an unmuted track red, selected or not. A muted track never turns
                // red: it stays green if it is selected while the mute window is closed, and
                // otherwise shows no colour.
                if (on || ! muted)
                    colour = muted ? kNameGreen : kNameRed;
            }
            else if (on)
                colour = kNameGreen;
        }
        if (! colour)
            continue;
        juce::GlyphArrangement name;
        const auto box = cellNameBox (r); // where the panel prints the name
        // The line is laid out at the origin, and justifyGlyphs() then moves it into the box so
        // that it covers the printed name.
        name.addCurtailedLineOfText (font, lineToDraw (trackNameOfCell (cell), font, box.getWidth()), 0, 0, box.getWidth(), true);
        name.justifyGlyphs (0, name.getNumGlyphs(), box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                            juce::Justification::centred);
        g.setColour (kNameOutline);
        // The 35 shifted copies form a solid border, 3 units to the sides and 2 above and below,
        // that hides the printed name. The coloured name has to come after them.
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                name.draw (g, juce::AffineTransform::translation ((float) dx, (float) dy));
        g.setColour (*colour);
        name.draw (g);
    }
}

// The sixteen pads and LEDs serve four views, tried in order: the song row's mutes, the mute
// window, pattern choice and the steps themselves. The first that applies draws and returns, so
// their order is their priority.
void LitParts::drawSteps (juce::Graphics& g)
{
    const auto now = tick.nowMs();
    const auto led = [&g] (int i, bool lit) {
        const auto r = controlBounds ("stepLed" + juce::String (i + 1));
        if (g.clipRegionIntersects (r.getSmallestIntegerContainer().expanded (1)))
            drawLed (g, r, lit, palette::kLedOn);
    };
    if (windows.songOpen() && links.songMutesShown())
    {
        // The limit keeps the row inside indexes 0 to 98. A set bit is a muted track and leaves
        // its LED dark, so a mask of 0b0101 darkens LEDs 1 and 3.
        const auto mutes = in.song.song().rows[(size_t) juce::jlimit (0, 98, links.songRow())].mutes;
        for (int i = 0; i < 16; ++i)
            led (i, ((mutes >> i) & 1) == 0);
        return;
    }
    if (windows.muteOpen())
    {
        // A track with a prepared mute blinks in step with its name in drawTrackCells(); the
        // others are lit while unmuted.
        for (int i = 0; i < 16; ++i)
            led (i, ((presses.preparedMutes() >> i) & 1) != 0 ? evenPhase (now, 200) : ! trackMuted (in.parameters, i));
        return;
    }
    auto& bank = in.patterns;
    if (bank.padsPickPattern.load())
    {
        for (int o = 0; o < 16; ++o)
        {
            // A bank holds 16 patterns, so the fifth pad of bank index 2 is pattern 2 * 16 + 4 =
            // 36.
            const int p = bank.bankShown.load() * 16 + o;
            if (p == bank.currentIndex())
                fillPadGradient (g, padRect (controlBounds ("step" + juce::String (o + 1))), palette::kLedOn, 0.45f, 0.06f);
            // The pending pattern blinks even if it is empty. The others are lit when they hold
            // something or are the current one.
            led (o, p == bank.pendingIndex() ? bank.blinkOn() : (! bank.pattern (p).empty() || p == bank.currentIndex()));
        }
        return;
    }
    drawStepPads (g);
}

// Draws the selected track's steps on the pads: shade or playhead first, then the trig and its
// marks, then the outline of a held or selected pad, so that no mark covers the outline.
void LitParts::drawStepPads (juce::Graphics& g)
{
    auto& knobs = in.knobs;
    const auto& track = in.patterns.current().tracks[juce::jlimit (0, 15, in.live.selectedTrack.load())];
    const int length = track.length;
    for (int o = 0; o < 16; ++o)
    {
        const auto r = controlBounds ("step" + juce::String (o + 1));
        if (! g.clipRegionIntersects (r.getSmallestIntegerContainer().expanded (1)))
            continue;
        // A pad stands for the step targetStep() gives it, so compare s, not o, with the track's
        // length and the played step.
        const int s = knobs.targetStep (o);
        const auto pad = padRect (r);
        // Pads past the track's end are shaded, and the playhead is not drawn on them.
        if (s >= length)
        {
            g.setColour (juce::Colours::black.withAlpha (0.4f));
            g.fillRoundedRectangle (pad, 6.0f);
        }
        else if (s == tick.playedStep())
            fillPadGradient (g, pad, juce::Colours::white, 0.3f, 0.04f);

        // The reference is taken for pads past the track's length too, so s must stay inside the
        // steps array. The trig is read only after the length test.
        const auto& step = track.steps[s];
        if (s < length && step.trig == 1)
        {
            g.setColour (kTrigBar);
            g.fillRoundedRectangle (r.getX() + 7, r.getY() + 5, r.getWidth() - 14, 4, 2.0f);
            // The glow reaches 2 units beyond the bar on each side and, being translucent, tints
            // the bar beneath it as well.
            g.setColour (kTrigGlow);
            g.fillRoundedRectangle (r.getX() + 5, r.getY() + 3, r.getWidth() - 10, 8, 4.0f);
            g.setColour (kLockBlue.withAlpha (0.9f));
            // At most four dots, 7 units apart, so a step with six locks looks the same as one
            // with four.
            for (int j = 0; j < std::min<int> (step.lockCount, 4); ++j)
                g.fillEllipse (pad.getX() + 6 + 7.0f * (float) j, pad.getY() + 6, 4, 4);
            // The dot on the right means the step has a probability below 100; at 100 nothing is
            // drawn.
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
        // The selection mask is indexed by pad, not by step, and the outline also appears on pads
        // past the track's length.
        if (o == presses.heldPad() || (presses.selectionActive() && ((presses.selectedSteps() >> o) & 1) != 0))
        {
            g.setColour (kLockBlue.withAlpha (0.9f));
            g.drawRoundedRectangle (pad, 6.0f, 1.8f);
        }
    }
    // The LEDs are controls of their own with their own clip test, so a repaint of the LED zone
    // alone still reaches them when the loop above skips the pads.
    for (int o = 0; o < 16; ++o)
    {
        const auto r = controlBounds ("stepLed" + juce::String (o + 1));
        if (! g.clipRegionIntersects (r.getSmallestIntegerContainer().expanded (1)))
            continue;
        const int s = knobs.targetStep (o);
        drawLed (g, r, s < length && track.steps[s].trig == 1, palette::kLedOn);
    }
}

// Shades or tints buttons in the order fill, flash, pressed and hover; overlapping veils add up.
void LitParts::drawVeils (juce::Graphics& g)
{
    const auto held = [&g] (juce::Rectangle<float> r) {
        g.setColour (juce::Colours::black.withAlpha (0.32f));
        g.fillRoundedRectangle (r.getX() + 1, r.getY() + 2, r.getWidth() - 2, r.getHeight() - 2, 6.0f);
    };
    const auto pressed = links.pressedIds();
    const auto hoverId = links.hoveredId();
    const auto fill = controlBounds ("fillBtn");
    // An active fill looks like a held button. When the button is also pressed, the loop below
    // shades it, and a second veil here would make it darker than other pressed buttons.
    if (in.sequencer.fill.load() && ! pressed.contains ("fillBtn") && fill.getWidth() >= 1 && fill.getHeight() >= 1)
        held (fill);
    if (const auto flash = links.flash(); flash.id.isNotEmpty())
    {
        g.setColour (flash.colour.withAlpha (0.45f));
        g.fillRoundedRectangle (inset (controlBounds (flash.id)), 6.0f);
    }
    for (const auto& id : pressed)
        held (controlBounds (id));
    // Hover is shown only while nothing is pressed.
    if (! pressed.isEmpty())
        return;
    if (hoverId.isNotEmpty())
    {
        g.setColour (juce::Colours::white.withAlpha (0.14f));
        g.fillRoundedRectangle (inset (controlBounds (hoverId)), 6.0f);
    }
}

// An armed command goes before a knob waiting for its controller, and knob 0 becomes "data1". Ids
// of the top bar are left out, as are ids with no panel control.
void LitParts::drawLearnOutline (juce::Graphics& g)
{
    auto id = in.midiLearn.armedCommand();
    const int knob = in.midiInput.knobCcLearn.load();
    if (id.isEmpty() && knob >= 0)
        id = "data" + juce::String (knob + 1);
    const auto* c = id.isEmpty() || id.startsWith ("bar:") ? nullptr : p2::find (id);
    if (c == nullptr)
        return;
    g.setColour (palette::kAccent);
    g.drawRoundedRectangle (c->bounds().toFloat().expanded (3), 4.0f, 2.5f);
}

// Recolours a printed label by covering it with bare panel and drawing its text anew. Returns
// false when there is no label entry or no valid picture, and litButton() then tints the whole
// button instead.
bool LitParts::drawLitLabel (juce::Graphics& g, const char* id, juce::Colour c)
{
    const auto* e = p2::labelFor (id);
    const auto& image = *picture;
    if (e == nullptr || ! image.isValid())
        return false;
    {
        // The plain panel eraseOffset units aside, from the picture as drawn (any pixels per unit).
        const juce::Graphics::ScopedSaveState erase (g);
        // The clip limits the copied panel to the label's box plus a small margin. It ends with
        // this block, so the text's glow is not cut off.
        g.reduceClipRegion (e->x - 3, e->y - 1, e->w + 6, e->h + 2);
        const float unitsPerPixel = (float) p2::kPanelWidth / (float) image.getWidth();
        // Shifting the picture left by eraseOffset puts the panel found that far to the right over
        // the label.
        g.drawImageTransformed (image, juce::AffineTransform::scale (unitsPerPixel).translated ((float) -e->eraseOffset, 0.0f));
    }

    juce::GlyphArrangement text;
    // The label's height is taken as 0.72 of the font height, so a height of 18 asks for a font of
    // 25.
    text.addLineOfText (juce::Font ((float) e->h / 0.72f, juce::Font::bold), e->text, 0, 0);
    const auto box = text.getBoundingBox (0, -1, true);
    // Text with no width counts as handled; going on would divide by zero in the stretch below.
    if (box.getWidth() <= 0)
        return true;
    // The text's left edge and vertical centre go to the origin first, so the stretch keeps them
    // in place. Text measuring 32 on a label 40 wide is stretched by 1.25 sideways, and its height
    // does not change.
    const auto place = juce::AffineTransform::translation (-box.getX(), -box.getCentreY())
                           .scaled ((float) e->w / box.getWidth(), 1.0f)
                           .translated ((float) e->x, (float) e->y + (float) e->h / 2);
    // The two standard lamp colours give way to a red chosen for the theme; any other colour is
    // used as passed.
    const auto d = c == palette::kLedOn || c == palette::kLampRed ? (darkTheme ? kLitOnDark : kLitOnLight) : c;
    g.setColour (d.withAlpha (0.2f));
    // Four faint copies, 1.3 units to each side, make the glow under the solid text.
    for (auto [dx, dy] : { std::pair { -1.3f, 0.0f }, { 1.3f, 0.0f }, { 0.0f, -1.3f }, { 0.0f, 1.3f } })
        text.draw (g, place.translated (dx, dy));
    g.setColour (d);
    text.draw (g, place);
    return true;
}

// The fallback tint is faint, at 0.12, because it covers the whole button and not just the
// lettering.
void LitParts::litButton (juce::Graphics& g, const char* id, juce::Colour c)
{
    if (drawLitLabel (g, id, c))
        return;
    g.setColour ((c == palette::kLedOn ? kVeilRed : c).withAlpha (0.12f));
    g.fillRoundedRectangle (inset (controlBounds (id)), 6.0f);
}

// Paints the LEDs in both states, but the lit buttons only when their state is on; otherwise the
// label printed on the panel is left as it is.
void LitParts::drawLamps (juce::Graphics& g)
{
    const auto now = tick.nowMs();
    const auto led = [&g] (const char* id, bool lit, juce::Colour c = palette::kLedOn) {
        const auto r = controlBounds (id);
        if (g.clipRegionIntersects (r.getSmallestIntegerContainer().expanded (1)))
            drawLed (g, r, lit, c);
    };
    auto& bank = in.patterns;
    auto& live = in.live;
    auto& panel = in.panel;
    auto& input = in.midiInput;
    const bool picking = bank.padsPickPattern.load();
    const int stepPage = panel.stepPage.load();
    const bool playing = in.sequencer.playing.load();
    const int track = juce::jlimit (0, 15, live.selectedTrack.load());
    const int caught = live.playingStep[(size_t) track].load();
    // A page is 16 steps, so step 37 is on page 2. Steps from 64 to 255 count as page 3, the last
    // LED, and -1 means stopped or no step caught yet.
    const int playedPage = playing && caught >= 0 ? std::min ((caught >> 4) & 15, 3) : -1;
    constexpr const char* kBarLeds[] = { "barLed1", "barLed2", "barLed3", "barLed4" };
    for (int i = 0; i < 4; ++i)
    {
        // While patterns are being picked the four LEDs show the bank within its group of four, so
        // bank index 6 lights the third.
        bool on = picking ? i == bank.bankShown.load() % 4 : i == stepPage;
        // When playback is on a page other than the one shown, that page's LED blinks, 220 ms on
        // and 220 ms off, while the shown page stays lit.
        if (! picking && playedPage == i && playedPage != stepPage)
            on = (now / 220) % 2 == 0;
        led (kBarLeds[i], on);
    }
    const int page = panel.trackPage.load();
    led ("pageLed1", page == 0);
    // Track pages 1 and 2 share the middle LED.
    led ("pageLed2", page == 1 || page == 2);
    led ("pageLed3", page == 3);
    led ("classicLed", ! live.locksOn.load());
    led ("extendedLed", live.locksOn.load());
    const bool songMode = in.song.songMode();
    led ("patternLed", ! songMode);
    led ("songLed", songMode);
    led ("tempoLed", tick.tempoLedOn());
    led ("recLed", live.recordOn.load() && tick.recBlinkOn());
    // Follows the sounding flag, not the playing flag that drives the page LEDs above.
    led ("playLed", in.sequencer.sounding.load(), palette::kLampGreen);

    if (presses.functionLatch())
        litButton (g, "functionBtn", palette::kLedOn);
    if (presses.accentArmed())
        litButton (g, "accentBtn", palette::kLedOn);
    if (presses.swingArmed())
        litButton (g, "swingBtn", palette::kLedOn);
    if (presses.slideArmed())
        litButton (g, "slideBtn", palette::kLedOn);
    led ("bankGroupLed", false);
    led ("bankRowLed", false);

    // Outside pattern choice the bank comes from the current pattern: index 35 gives 35 / 16 = 2,
    // which lights "patC".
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
    // The open mute window takes priority; the selected track's own mute lights the button only
    // while that window is closed.
    if (windows.muteOpen())
        litButton (g, "muteBtn", palette::kLedOn);
    else if (trackMuted (in.parameters, track))
        litButton (g, "muteBtn", palette::kLampRed);
}
} // namespace tarvo::ui::panel
