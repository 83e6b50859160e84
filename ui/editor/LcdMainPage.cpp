// The LCD's main page: the left column (track, master-effects or LFO page),
// the eight knob cells or the sample's waveform, and the LCD's windows in
// their order of precedence.
#include "ui/editor/LcdMainPage.h"

#include "editing/LetterCase.h"
#include "editing/KnobPages.h"
#include "editing/KnobTables.h"
#include "editing/MidiLearn.h"
#include "editing/PanelState.h"
#include "editing/PitchEditing.h"
#include "engine/Kit.h"
#include "engine/LiveRequests.h"
#include "engine/MachineChoice.h"
#include "engine/PatternBank.h"
#include "engine/Sequencer.h"
#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"
#include "project/PresetLibrary.h"
#include "project/TrackSamples.h"
#include "project/UndoHistory.h"
#include "ui/bar/DrawingPrint.h"
#include "ui/editor/CommandLabels.h"
#include "ui/editor/PanelControls.h"
#include "ui/editor/PanelDrawing.h"
#include "ui/editor/StepMenu.h"

#include <cmath>

namespace tarvo::lcd
{
TempoDigits tempoDigits (double bpm)
{
    // To thousandths first, so a float's noise (99.95f is 99.9499969) does not change the tenth.
    const double tenths = std::round (std::round (std::max (0.0, bpm) * 1000.0) / 100.0);
    // The value is split from whole tenths, so 1205 gives 120 and 5 with no second rounding.
    // Values past the three digits show as 999.9.
    const auto whole = (long long) (tenths / 10.0);
    if (whole > 999)
        return { 999, 9 };
    return { (int) whole, (int) (tenths - 10.0 * (double) whole) };
}

// Fits a parameter's text into n characters without losing digits before the decimal point.
juce::String shortValue (const juce::String& text, int n)
{
    auto s = text.trim();
    const int space = s.lastIndexOfChar (' ');
    // A last word without digits is taken as a unit and dropped, so 12.5 Hz becomes 12.5.
    if (space > 0 && ! s.substring (space + 1).containsAnyOf ("0123456789"))
        s = s.substring (0, space).trim();
    if (s.length() > n)
    {
        const int dot = s.indexOfChar ('.');
        // The cut falls after n characters unless the point lies further on: at n = 5, 440.25
        // becomes 440.2, but 123456.7 keeps 123456 because a shorter number would be wrong.
        s = s.substring (0, dot > n ? dot : n);
    }
    // A cut just after the point, as in 1234.56 at 5, would leave the point hanging.
    if (s.endsWithChar ('.'))
        s = s.dropLastCharacters (1);
    return inCapitals (s);
}

juce::Rectangle<float> lcdToPanel (juce::Rectangle<int> d, float x, float y, float w, float h)
{
    // The screen is painted one unit inside the display on every side, hence the 2 off the size
    // and the 1 on the origin. Click zones have to use the same mapping to match the picture: a
    // display 258 wide gives 2 panel units per LCD column.
    const float sx = (float) (d.getWidth() - 2) / (float) kWidth, sy = (float) (d.getHeight() - 2) / (float) kHeight;
    return { (float) d.getX() + 1.0f + x * sx, (float) d.getY() + 1.0f + y * sy, w * sx, h * sy };
}
} // namespace tarvo::lcd

namespace tarvo::ui::panel
{
namespace
{
using Anchor = lcd::Screen::Anchor;

constexpr int kStatusChars = PanelMessage::kLineChars;
constexpr int kLevelLock = 11;
constexpr float kZoneMargin = 3.0f; // an LCD knob zone takes presses this far around it
const juce::String kChevron = juce::String (juce::CharPointer_UTF8 (" \xe2\x80\xba "));

juce::Rectangle<int> displayBounds() { return p2::find ("display")->bounds(); }

// Where the LCD's windows draw: the display less its frame's margins.
juce::Rectangle<float> windowZone (juce::Rectangle<float> d)
{
    return { d.getX() + 10, d.getY() + 8, std::max (d.getWidth() - 20, 0.0f), std::max (d.getHeight() - 16, 0.0f) };
}

float rawValue (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    const auto* v = tree.getRawParameterValue (id);
    // An unknown parameter reads as 0, so callers need no check of their own.
    return v != nullptr ? v->load() : 0.0f;
}

// The title bar of the master-effects and LFO pages.
void pageTitle (lcd::Screen& screen, const juce::String& title)
{
    screen.fill (1, 2, 46, 8, 2);
    screen.textIn (3, 3, title, 0, 3, 44, Anchor::left);
}

// The switch line of those pages ("ACTIVE" or how to switch on) and their status line:
// the drag legend, else the message.
void pageFooter (lcd::Screen& screen, bool on, const char* offText, const juce::String& legend,
                 const juce::String& message)
{
    screen.text (3, 47, on ? "ACTIVE" : offText, on ? 2 : 1);
    screen.text (3, 55, (legend.isNotEmpty() ? legend : message).substring (0, kStatusChars), 2);
}

// A start or end point of the sample: the parameter's raw value snapped to its steps and cubed where cubic.
float samplePoint (juce::AudioProcessorValueTreeState& tree, int track, const ParamSpec& spec, int k)
{
    float v = juce::jlimit (0.0f, 1.0f, rawValue (tree, ParamIds::machineParam (track, k)));
    // Snapping comes before the cube, since the steps divide the raw value: 0.52 with 10 steps
    // becomes 0.5, and then 0.125 when cubic.
    if (spec.steps > 0)
        v = std::round (v * (float) spec.steps) / (float) spec.steps;
    return spec.cubic ? v * v * v : v;
}

// The ink of a knob cell: dim while it is disabled or its section (master effects, LFOs) is off.
std::uint8_t knobInk (const KnobDef& def, const LiveRequests& live)
{
    if (! def.enabled)
        return 1;
    const auto inkOf = [] (bool on) -> std::uint8_t { return on ? 2 : 1; };
    if (def.fullId != nullptr)
        return inkOf (live.fxOn.load());
    if (def.idSuffix != nullptr)
        return inkOf (live.lfoOn.load());
    // These locks belong to the selected track but depend on the master-effects switch, and the
    // next group on the LFO switch, so they dim with it.
    if (def.lockIndex == 20 || def.lockIndex == 21)
        return inkOf (live.fxOn.load());
    if (def.lockIndex >= 22 && def.lockIndex <= 24)
        return inkOf (live.lfoOn.load());
    return 2;
}
} // namespace

LcdMainPage::LcdMainPage (Sources sources, const PressState& p, const WindowState& w, const PanelView& v,
                          const palette::LcdColours& c)
    : parts (sources), presses (p), windows (w), view (v), colours (c)
{
}

void LcdMainPage::setLinks (Links l) { links = std::move (l); }

// The clamp keeps the result usable as an index into the 16 tracks.
int LcdMainPage::selectedTrack() const { return juce::jlimit (0, 15, parts.live.selectedTrack.load()); }

juce::String LcdMainPage::shownMessage() const
{
    return view.message().showing() ? view.message().visible() : juce::String();
}

// The frame, then the first open window, else the main page.
void LcdMainPage::drawScreen (juce::Graphics& g)
{
    const auto d = displayBounds().toFloat();
    if (! g.clipRegionIntersects (displayBounds()))
        return; // a repaint of other zones leaves the LCD and its click zones as they are
    g.setColour (colours.glass);
    g.fillRect (d);
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, d.getCentre(),
                                             juce::Colours::black.withAlpha (0.22f), d.getTopLeft(), true));
    g.fillRect (d);
    // Zones are forgotten before each drawing and recorded again only by what is drawn, so an open
    // window leaves no machine or effect page zone behind it.
    recorded.machine = {};
    recorded.fxPages = {};
    links.forgetWindowZones();
    if (drawOpenWindow (g, windowZone (d)))
        return;
    lcd::Screen screen (true);
    drawMainPage (screen);
    lcd.paint (g, screen, d.reduced (1.0f), colours.bright, colours.dim, colours.glow, colours.glass);
}

// The order of the tests decides which window shows when several are open. The effects and LFO
// windows are absent because they replace only the left column of the main page.
bool LcdMainPage::drawOpenWindow (juce::Graphics& g, juce::Rectangle<float> zone)
{
    if (windows.tempoOpen())
        links.drawTempo (g, zone);
    else if (windows.songOpen())
        links.drawSong (g, zone);
    else if (windows.kitOpen())
        links.drawKit (g, zone);
    else if (windows.muteOpen())
        links.drawMute (g, zone);
    else if (windows.scaleOpen())
        links.drawScale (g, zone);
    else
        return false;
    return true;
}

// Draws the open window into a hashing target instead of the screen, so two calls can be compared
// to tell whether its picture changed. The result is 0 when no window is open.
std::uint64_t LcdMainPage::openWindowPrint()
{
    // At four pixels a unit, so that a move of a fraction of a unit shows.
    constexpr float kScale = 4.0f;
    DrawingPrint print (displayBounds() * (int) kScale, kScale);
    bool open = false;
    {
        juce::Graphics g (print);
        g.addTransform (juce::AffineTransform::scale (kScale));
        // Drawing a window records its zones, so the old ones are dropped here just as in
        // drawScreen.
        links.forgetWindowZones();
        open = drawOpenWindow (g, windowZone (displayBounds().toFloat()));
    }
    // Setting the lowest bit keeps a real print from ever being 0, the value for no window.
    return open ? print.wholeHash() | 1 : 0;
}

void LcdMainPage::drawMainPage (lcd::Screen& screen)
{
    // The frame and the grid come first because the waveform clears columns 47 to 127 before it
    // draws; drawn later, the grid lines would run through the wave.
    screen.frame (0, 0, 128, 64, 2);
    for (int x : { 47, 67, 87, 107 })
        screen.vLine (x, 1, 62, 1, 2);
    screen.hLine (47, 32, 80, 1, 2);
    if (windows.fxOpen())
        drawFxColumn (screen);
    else if (windows.lfoOpen())
        drawLfoColumn (screen);
    else
        drawTrackColumn (screen);
    drawKnobCells (screen);
}

// The pointer leads into the current pattern, so fetch it anew for each use instead of keeping it.
const seq::Step* LcdMainPage::heldStep() const
{
    if (presses.heldPad() < 0)
        return nullptr;
    // The held pad is translated to a step of the pattern first, and a result beyond the 64 steps
    // means there is none.
    const int step = parts.knobs.targetStep (presses.heldPad());
    if (step > 63)
        return nullptr;
    return &parts.patterns.current().tracks[selectedTrack()].steps[step];
}

// Zones -----------------------------------------------------------------------

int LcdMainPage::knobZoneAt (juce::Point<float> p) const
{
    for (int k = 0; k < (int) recorded.knobs.size(); ++k)
    {
        const auto& z = recorded.knobs[(size_t) k];
        // Cells without a knob have an empty zone; grown by the margin, it would otherwise become
        // a target of 6 by 6 units.
        if (z.getWidth() <= 0.0f || z.getHeight() <= 0.0f)
            continue;
        const float x0 = z.getX() - kZoneMargin, y0 = z.getY() - kZoneMargin;
        // The right and lower edges are exclusive, and where two grown zones meet, the lower knob
        // number wins.
        if (p.x >= x0 && p.y >= y0 && p.x < x0 + z.getWidth() + 2 * kZoneMargin && p.y < y0 + z.getHeight() + 2 * kZoneMargin)
            return k;
    }
    return -1;
}

int LcdMainPage::fxPageAt (juce::Point<float> p) const
{
    // The zones are empty unless the effects column was drawn, and an empty rectangle contains no
    // point, so the answer is then -1.
    for (int page = 0; page < (int) recorded.fxPages.size(); ++page)
        if (recorded.fxPages[(size_t) page].contains (p))
            return page;
    return -1;
}

// Left column -----------------------------------------------------------------

void LcdMainPage::drawTrackColumn (lcd::Screen& screen)
{
    const int track = selectedTrack();
    drawTempo (screen);
    drawTransport (screen);
    drawPresetAndPattern (screen, track);
    drawStatusLine (screen);
    drawMachineLine (screen, track);
    drawLevel (screen, track);
}

void LcdMainPage::drawTempo (lcd::Screen& screen)
{
    const auto tempo = lcd::tempoDigits (rawValue (parts.tree, ParamIds::seqBpm));
    const auto digits = juce::String (tempo.whole);
    // The whole digits, the point and the tenth are centred together in the left 30 columns. For
    // 120, w is 19.7 and t is 26.6, so the digits start at round(1.7) = 2 and the tenth at 2 + 20
    // + 1 = 23.
    const double w = 6.5688 * digits.length();
    const double t = 1.0 + w + 5.85863;
    const int x0 = std::max (1, (int) std::round ((30.0 - t) / 2.0));
    screen.text (x0, 3, digits, 2, 2, 0.72f);
    screen.text (x0 + (int) std::round (w) + 1, 8, "." + juce::String (tempo.tenth), 2, 1, 0.72f);
    // The recorded zone reaches one column past the text on both sides.
    recorded.tempo = lcd::lcdToPanel (displayBounds(), (float) x0 - 1.0f, 2.0f, (float) t + 2.0f, 12.0f);
}

// The step-page boxes and the record, play or stop sign.
void LcdMainPage::drawTransport (lcd::Screen& screen)
{
    const int stepPage = parts.panel.stepPage.load();
    for (int k = 0; k < 4; ++k)
        if (k == stepPage)
            screen.fill (2 + 6 * k, 15, 5, 3, 2);
        else
            screen.frame (2 + 6 * k, 15, 5, 3, 1);

    // Recording is tested before running, so the record sign also shows while the sequencer plays.
    if (parts.live.recordOn.load())
    {
        // Five rows of 3, 5, 5, 5 and 3 pixels make the round record sign.
        for (auto [x, y, n] : { std::array<int, 3> { 21, 20, 3 }, { 20, 21, 5 }, { 20, 22, 5 }, { 20, 23, 5 }, { 21, 24, 3 } })
            screen.hLine (x, y, n, 2);
    }
    else if (parts.sequencer.runRequest.load())
    {
        for (int i = 0; i < 5; ++i)
            screen.hLine (20, 20 + i, 3 - std::abs (i - 2), 2);
    }
    else
        screen.fill (20, 20, 5, 5, 2);
}

void LcdMainPage::drawPresetAndPattern (lcd::Screen& screen, int track)
{
    // This block is filled in full ink, so the text and the mark for unsaved changes below are cut
    // out of it with ink 0.
    screen.fill (1, 32, 46, 14, 2);
    const auto preset = parts.presets.currentPreset();
    const auto name = (preset == juce::File() ? juce::String ("UNTITLED")
                                              : inCapitals (preset.getFileNameWithoutExtension()))
                          .substring (0, kStatusChars);
    // At 4 columns a character, UNTITLED takes 32 and starts at (47 - 32) / 2 + 1 = 8. Long names
    // are held at column 2.
    const int nameX = name.isEmpty() ? 24 : std::max ((47 - 4 * name.length()) / 2, 1) + 1;
    screen.textIn (nameX, 34, name, 0, 3, 42, Anchor::left);
    if (parts.undo.modified())
        screen.fill (42, 34, 3, 3, 0);

    auto& bank = parts.patterns;
    juce::String pattern;
    // Picking a pattern with the pads hides the other two texts. A pending pattern shows only in
    // the lit half of the blink, so the line alternates between the next and the current one.
    if (bank.padsPickPattern.load())
        pattern = "BANK " + juce::String::charToString ((juce::juce_wchar) ('A' + bank.bankShown.load())) + " ?";
    else if (bank.pendingIndex() >= 0 && bank.blinkOn())
        pattern = "NXT " + PatternBank::patternName (bank.pendingIndex());
    else
        pattern = "PAT " + PatternBank::patternName (bank.currentIndex());
    screen.textIn (0, 40, pattern, 0, 3, 42, Anchor::left);
    screen.textIn (0, 40, juce::String (bank.current().tracks[track].length) + "ST", 0, 3, 42, Anchor::right);
}

void LcdMainPage::drawMachineLine (lcd::Screen& screen, int track)
{
    const int machine = parts.machines.requested (track);
    // A reserved slot shows dashes instead of the family of its requested machine.
    const juce::String family = parts.machines.slotIsReserved (track)
                                    ? juce::String ("--")
                                    : juce::String (MachineRegistry::familyName (MachineRegistry::get (machine).family));
    const int page = parts.panel.trackPage.load();
    // Page 0, and any number outside 1 to 3, reads as SYNT.
    const juce::String pageName = page >= 1 && page <= 3 ? trackPageName (page) : "SYNT";
    screen.inverse (1, 54, 46, 9, family + kChevron + trackNameOfCell (trackForCell (track)) + kChevron + pageName, false);
    // The zone covers exactly the label just drawn; the wheel looks here to step the machine.
    recorded.machine = lcd::lcdToPanel (displayBounds(), 1, 54, 46, 9);
}

void LcdMainPage::drawLevel (lcd::Screen& screen, int track)
{
    float decibels = -60.0f;
    // The knob's value is used instead of the parameter's own, so the column shows what the level
    // knob shows. Without the parameter, the -60 default leaves the bar empty.
    if (auto* level = parts.tree.getParameter (ParamIds::level (track)))
        decibels = level->convertFrom0to1 (links.levelKnobValue());
    // The range from -60 to +6 dB maps to 0 to 1: 0 dB gives 60 / 66 = 0.91, or 17 of the 19 rows.
    lcd::levelColumn (screen, (decibels + 60.0f) / 66.0f);
    // A negative pattern lock means there is none; otherwise a frame around the label marks the
    // locked level.
    if (parts.knobs.patternLock (track, kLevelLock) >= 0.0f)
        screen.frame (32, 1, 13, 7, 2);
}

// Each source is asked only while the line is still empty, so the order of the tests is the
// priority: drag, message, MIDI learning, held step, and last the track's sample or note.
void LcdMainPage::drawStatusLine (lcd::Screen& screen)
{
    juce::String s = dragLegend();
    std::uint8_t ink = 2;
    const int track = selectedTrack();
    if (s.isEmpty())
        s = shownMessage();
    if (s.isEmpty() && parts.midiLearn.learnMode())
    {
        const auto armed = parts.midiLearn.armedCommand();
        s = armed.isNotEmpty() ? "LEARN " + commandLabel (armed) : juce::String ("MIDI LEARN");
    }
    if (s.isEmpty())
        if (const auto* step = heldStep())
            s = StepMenu::summary (*step, parts.knobs.targetStep (presses.heldPad()), kStatusChars);
    if (s.isEmpty())
    {
        // Only this resting text is dim; whatever answers a user action keeps the full ink.
        ink = 1;
        s = parts.samples.label (track).replace ("_", " ");
        if (s.isEmpty())
            s = "NOTE " + juce::String (parts.kit.noteOfSlot (track));
    }
    screen.text (2, 48, s.substring (0, kStatusChars), ink);
}

void LcdMainPage::drawFxColumn (lcd::Screen& screen)
{
    pageTitle (screen, "MASTER FX");
    const int shown = parts.panel.masterFxPage.load();
    for (int k = 0; k < 4; ++k)
    {
        const juce::String name = ParamIds::masterFxPageName (k);
        if (k == shown)
        {
            screen.fill (1, 12 + 8 * k, 46, 7, 2);
            screen.textIn (3, 13 + 8 * k, name, 0, 3, 44, Anchor::left);
        }
        else
            screen.text (3, 13 + 8 * k, name, 1);
        // The zones are 8 rows high although the highlight has 7, so the four pages adjoin without
        // a dead row between them.
        recorded.fxPages[(size_t) k] = lcd::lcdToPanel (displayBounds(), 1, (float) (12 + 8 * k), 46, 8);
    }
    pageFooter (screen, parts.live.fxOn.load(), "FN+GLOBAL", dragLegend(), shownMessage());
}

void LcdMainPage::drawLfoColumn (lcd::Screen& screen)
{
    const int track = selectedTrack();
    pageTitle (screen, "LFO EDIT");
    screen.text (3, 13, juce::String ("TRK ") + trackNameOfCell (trackForCell (track)), 2);

    const int target = (int) rawValue (parts.tree, ParamIds::lfoTrack (track));
    // The target counts tracks from 1: 0 is the track itself, 1 to 16 are tracks 0 to 15, and
    // anything higher is all of them.
    const juce::String who = target <= 0 ? juce::String ("OWN")
                             : target <= 16 ? juce::String (trackNameOfCell (trackForCell (target - 1)))
                                            : juce::String ("ALL");
    screen.text (3, 21, ">TRK " + who, 2);

    const int destination = (int) rawValue (parts.tree, ParamIds::lfoDest (track));
    juce::String dest = ParamIds::lfoDestinationName (destination);
    // Destinations from 24 on are machine parameters, so 26 is parameter 2. Their name depends on
    // the machine of the target track; for OWN and ALL the selected track's machine is used.
    if (destination >= 24)
    {
        const int machineTrack = target >= 1 && target <= 16 ? target - 1 : track;
        const auto& layout = MachineRegistry::get (parts.machines.requested (machineTrack)).layout;
        const int k = destination - 24;
        // The general name stays when that machine has no such parameter or gives it no short
        // label.
        if (k < layout.count && layout.specs[k].shortLabel != nullptr && *layout.specs[k].shortLabel != 0)
            dest = layout.specs[k].shortLabel;
    }
    screen.text (3, 29, ">" + dest.substring (0, 10), 2);

    pageFooter (screen, parts.live.lfoOn.load(), "LFO BTN", dragLegend(), shownMessage());
}

juce::String LcdMainPage::dragLegend() const
{
    const juce::String id = links.draggedPanelKnob();
    const int track = selectedTrack();
    // Only the level and master knobs have a legend; any other id, or no drag at all, leaves the
    // path empty and returns nothing.
    const juce::String paramId = id == "level" ? ParamIds::level (track) : id == "master" ? juce::String (ParamIds::masterGain) : "";
    const auto* v = paramId.isEmpty() ? nullptr : parts.tree.getRawParameterValue (paramId);
    if (v == nullptr)
        return {};
    return (id == "level" ? "LEV " : "MAST ") + juce::String (v->load(), 1);
}

// Right part ------------------------------------------------------------------

void LcdMainPage::drawKnobCells (lcd::Screen& screen)
{
    if (const auto wave = windows.waveformOff() ? std::nullopt : waveformView())
    {
        // The wave takes the place of all eight cells, so their zones are cleared and no press can
        // reach a knob that is not shown.
        recorded.knobs = {};
        // The sample is fetched again and checked, because waveformView() hands over only the
        // marks, not the sample itself.
        if (const auto sample = parts.samples.shownSample (selectedTrack()))
            lcd::drawWaveform (screen, *sample, *wave);
        return;
    }
    for (int k = 0; k < 8; ++k)
        drawKnobCell (screen, k);
}

void LcdMainPage::drawKnobCell (lcd::Screen& screen, int k)
{
    auto& knobs = parts.knobs;
    const int track = selectedTrack();
    // Cells stand four to a row, 20 columns apart: k = 6 gives column 2, a top at 32 and a left
    // edge at 48 + 40 = 88.
    const int c = k % 4, y0 = k < 4 ? 0 : 32, xc = 48 + 20 * c;
    // Clearing the zone before the early return below leaves a knob without a target no place to
    // press.
    recorded.knobs[(size_t) k] = {};
    screen.hLine (xc, y0 + 10, 19, 1, 2);

    const auto def = knobs.definition (k);
    if (! KnobPages::hasTarget (def))
    {
        screen.textIn (55 + 20 * c, y0 + 3, "--", 1, 47 + 20 * c, 20, Anchor::centre);
        return;
    }
    const std::uint8_t ink = knobInk (def, parts.live);
    // Knobs with a full id or an id suffix do not go through a track lock, so their lock index
    // must not be looked up.
    const bool lockable = def.fullId == nullptr && def.idSuffix == nullptr;
    const auto* step = heldStep();
    const bool stepLocked = lockable && step != nullptr && step->lockFor (def.lockIndex) != nullptr;
    // A lock on the held step hides the pattern lock's frame, as the step's lock is the one being
    // shown.
    const bool patternLocked = lockable && ! stepLocked && knobs.patternLock (track, def.lockIndex) >= 0.0f;

    const float v = links.knobValue (k);
    const auto label = lcd::abbreviate (knobs.label (k), 4);
    const int m = label.length();
    const auto paramId = knobs.paramId (k);
    juce::String value;
    // Without a parameter the text stays empty, but the ring and needle are still drawn.
    if (parts.tree.getParameter (paramId) != nullptr)
    {
        value = screenValue (k, v, 5);
        // The machine's first parameter shows a note name when the pitch part has one for this
        // value, else the number.
        if (paramId == ParamIds::machineParam (track, 0))
            if (const auto note = parts.pitch.noteOfPitch (track, v); note.isNotEmpty())
                value = note;
    }

    if (stepLocked)
    {
        screen.fill (xc, y0 + 2, 19, 7, 2);
        // On the filled background the label is drawn with ink 0. Four characters give an offset
        // of (20 - 16) / 2 = 2 columns.
        screen.textIn (xc + (m > 0 ? std::max ((20 - 4 * m) / 2, 1) : 9), y0 + 3, label, 0, xc, 19, Anchor::centre);
    }
    else
        screen.textIn (47 + 20 * c + (m > 0 ? (21 - 4 * m) / 2 : 10), y0 + 3, label, ink, 47 + 20 * c, 20, Anchor::centre);
    if (patternLocked)
        screen.frame (xc, y0 + 2, 19, 7, ink);

    screen.ring (57 + 20 * c, y0 + 19, ink);
    screen.needle (57 + 20 * c, y0 + 19, needleAngle (v), ink);
    // The zone of 11 by 11 is centred on the ring at column 57 and row 19 of the cell.
    recorded.knobs[(size_t) k] = lcd::lcdToPanel (displayBounds(), (float) (52 + 20 * c), (float) (y0 + 14), 11, 11);
    screen.textIn (0, y0 + 25, value, ink, 47 + 20 * c, 20, Anchor::centre);
}

// Choices, switches and texts with letters or a slash, such as 1/16, are shown as they are. Plain
// numbers are replaced by the knob's position from 0 to 127, unless the machine marks them as
// whole numbers or ratios.
juce::String LcdMainPage::screenValue (int k, float v, int n) const
{
    auto& knobs = parts.knobs;
    auto* param = parts.tree.getParameter (knobs.paramId (k));
    if (param == nullptr)
        return {};
    const auto s = lcd::shortValue (param->getText (v, 4), n);
    if (s.isEmpty() || dynamic_cast<juce::AudioParameterChoice*> (param) != nullptr
        || dynamic_cast<juce::AudioParameterBool*> (param) != nullptr || s.containsAnyOf ("ABCDEFGHIJKLMNOPQRSTUVWXYZ/"))
        return s;
    const auto def = knobs.definition (k);
    // Lock indices 0 to 7 are the machine's own parameters, so they also index its specs; the
    // count is checked because a machine may have fewer.
    if (def.fullId == nullptr && def.idSuffix == nullptr && def.lockIndex >= 0 && def.lockIndex < 8)
    {
        const auto& layout = MachineRegistry::get (parts.machines.requested (selectedTrack())).layout;
        if (def.lockIndex < layout.count)
        {
            const int unit = layout.specs[def.lockIndex].unit;
            if (unit == ParamUnit::Integer || unit == ParamUnit::FmRatio)
                return s;
        }
    }
    // The position is taken from the normalised value: 0.25 gives 31.75, shown as 32.
    return juce::String ((int) std::nearbyint (127.0f * juce::jlimit (0.0f, 1.0f, v)));
}

// Waveform view ---------------------------------------------------------------

std::optional<lcd::WaveView> LcdMainPage::waveformView() const
{
    // The wave belongs to the first track page alone; these windows either cover the display or
    // change what the page is for.
    if (parts.panel.trackPage.load() != 0 || windows.kitOpen() || windows.songOpen() || windows.fxOpen() || windows.lfoOpen())
        return std::nullopt;
    const int track = selectedTrack();
    const int machine = parts.machines.requested (track);
    if (! MachineRegistry::playsSample (machine) || juce::String (MachineRegistry::get (machine).id) == "rm_wave")
        return std::nullopt;
    // With no sample to show, the eight knob cells are drawn instead.
    if (parts.samples.shownSample (track) == nullptr)
        return std::nullopt;
    const auto& layout = MachineRegistry::get (machine).layout;
    lcd::WaveView wave;
    // Parameters 4 and 5 are read as the start and end points; the end may lie before the start,
    // which the drawing marks as reversed.
    wave.start = samplePoint (parts.tree, track, layout.specs[4], 4);
    wave.end = samplePoint (parts.tree, track, layout.specs[5], 5);
    wave.loop = juce::String (MachineRegistry::get (machine).id) == "rm_loop";
    // The position comes from the track's voice at this moment, so the view has to be built anew
    // for each drawing.
    wave.position = parts.kit.voice (track).getPosition();
    return wave;
}

bool LcdMainPage::waveformViewPossible (float& position) const
{
    const auto wave = waveformView();
    // The position is set in both cases, to -1 without a view, so the caller never reads an old
    // one. Whether the user switched the wave off is not asked here, only in drawKnobCells().
    position = wave ? wave->position : -1.0f;
    return wave.has_value();
}
} // namespace tarvo::ui::panel
