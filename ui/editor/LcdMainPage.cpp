// The LCD's main page: the left column (track, master-effects or LFO page),
// the eight knob cells or the sample's waveform, and the LCD's windows in
// their order of precedence.
#include "ui/editor/LcdMainPage.h"

#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"
#include "ui/editor/CommandLabels.h"
#include "ui/editor/PanelDrawing.h"
#include "ui/editor/SkinEditor.h"
#include "ui/editor/StepMenu.h"

#include <cmath>

namespace tarvo::lcd
{
TempoDigits tempoDigits (double bpm)
{
    // To thousandths first, so a float's noise (99.95f is 99.9499969) does not change the tenth.
    const double tenths = std::round (std::round (std::max (0.0, bpm) * 1000.0) / 100.0);
    const auto whole = (long long) (tenths / 10.0);
    if (whole > 999)
        return { 999, 9 };
    return { (int) whole, (int) (tenths - 10.0 * (double) whole) };
}

juce::String shortValue (const juce::String& text, int n)
{
    auto s = text.trim();
    const int space = s.lastIndexOfChar (' ');
    if (space > 0 && ! s.substring (space + 1).containsAnyOf ("0123456789"))
        s = s.substring (0, space).trim();
    if (s.length() > n)
    {
        const int dot = s.indexOfChar ('.');
        s = s.substring (0, dot > n ? dot : n);
    }
    if (s.endsWithChar ('.'))
        s = s.dropLastCharacters (1);
    return s.toUpperCase();
}

juce::Rectangle<float> lcdToPanel (juce::Rectangle<int> d, float x, float y, float w, float h)
{
    const float sx = (float) (d.getWidth() - 2) / (float) kWidth, sy = (float) (d.getHeight() - 2) / (float) kHeight;
    return { (float) d.getX() + 1.0f + x * sx, (float) d.getY() + 1.0f + y * sy, w * sx, h * sy };
}
} // namespace tarvo::lcd

namespace tarvo::ui::panel
{
namespace
{
using Anchor = lcd::Screen::Anchor;

constexpr int kStatusChars = 11;
constexpr int kLevelLock = 11;
const juce::String kChevron = juce::String (juce::CharPointer_UTF8 (" \xe2\x80\xba "));

juce::Rectangle<int> displayBounds() { return p2::find ("display")->bounds(); }

float rawValue (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    const auto* v = tree.getRawParameterValue (id);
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
    if (spec.steps > 0)
        v = std::round (v * (float) spec.steps) / (float) spec.steps;
    return spec.cubic ? v * v * v : v;
}
} // namespace

// The frame, then the first open window, else the main page.
void SkinEditor::drawScreen (juce::Graphics& g)
{
    const auto d = displayBounds().toFloat();
    if (! g.clipRegionIntersects (displayBounds()))
        return; // a repaint of other zones leaves the LCD and its click zones as they are
    g.setColour (lcdColours.glass);
    g.fillRect (d);
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, d.getCentre(),
                                             juce::Colours::black.withAlpha (0.22f), d.getTopLeft(), true));
    g.fillRect (d);
    lcdMachineZone = {};
    lcdFxPageZones = {};
    songCells.clear();
    kitZones.clear();
    const juce::Rectangle<float> inner (d.getX() + 10, d.getY() + 8, std::max (d.getWidth() - 20, 0.0f),
                                        std::max (d.getHeight() - 16, 0.0f));
    if (drawOpenWindow (g, inner))
        return;
    lcd::Screen screen (true);
    drawMainPage (screen);
    lcd.paint (g, screen, d.reduced (1.0f), lcdColours.bright, lcdColours.dim, lcdColours.glow, lcdColours.glass);
}

bool SkinEditor::drawOpenWindow (juce::Graphics& g, juce::Rectangle<float> zone)
{
    if (windowState.tempoOpen())
        drawTempoWindow (g, zone);
    else if (windowState.songOpen())
        drawSongWindow (g, zone);
    else if (windowState.kitOpen())
        drawKitWindow (g, zone);
    else if (windowState.muteOpen())
        drawMuteWindow (g, zone);
    else if (windowState.scaleOpen())
        drawScaleWindow (g, zone);
    else
        return false;
    return true;
}

void SkinEditor::drawMainPage (lcd::Screen& screen)
{
    screen.frame (0, 0, 128, 64, 2);
    for (int x : { 47, 67, 87, 107 })
        screen.vLine (x, 1, 62, 1, 2);
    screen.hLine (47, 32, 80, 1, 2);
    if (windowState.fxOpen())
        drawFxColumn (screen);
    else if (windowState.lfoOpen())
        drawLfoColumn (screen);
    else
        drawTrackColumn (screen);
    drawKnobCells (screen);
}

const seq::Step* SkinEditor::heldStep() const
{
    if (pressState.heldPad() < 0)
        return nullptr;
    const int step = processor.getKnobs().targetStep (pressState.heldPad());
    if (step > 63)
        return nullptr;
    const int track = juce::jlimit (0, 15, processor.getLive().selectedTrack.load());
    return &processor.getPatterns().current().tracks[track].steps[step];
}

// Left column -----------------------------------------------------------------

void SkinEditor::drawTrackColumn (lcd::Screen& screen)
{
    auto& tree = processor.getParameterTree();
    const int track = juce::jlimit (0, 15, processor.getLive().selectedTrack.load());

    const auto tempo = lcd::tempoDigits (rawValue (tree, ParamIds::seqBpm));
    const auto digits = juce::String (tempo.whole);
    const double w = 6.5688 * digits.length();
    const double t = 1.0 + w + 5.85863;
    const int x0 = std::max (1, (int) std::round ((30.0 - t) / 2.0));
    screen.text (x0, 3, digits, 2, 2, 0.72f);
    screen.text (x0 + (int) std::round (w) + 1, 8, "." + juce::String (tempo.tenth), 2, 1, 0.72f);
    lcdTempoZone = lcd::lcdToPanel (displayBounds(), (float) x0 - 1.0f, 2.0f, (float) t + 2.0f, 12.0f);

    const int stepPage = processor.getPanel().stepPage.load();
    for (int k = 0; k < 4; ++k)
        if (k == stepPage)
            screen.fill (2 + 6 * k, 15, 5, 3, 2);
        else
            screen.frame (2 + 6 * k, 15, 5, 3, 1);

    if (processor.getLive().recordOn.load())
    {
        for (auto [x, y, n] : { std::array<int, 3> { 21, 20, 3 }, { 20, 21, 5 }, { 20, 22, 5 }, { 20, 23, 5 }, { 21, 24, 3 } })
            screen.hLine (x, y, n, 2);
    }
    else if (processor.getSequencer().runRequest.load())
    {
        for (int i = 0; i < 5; ++i)
            screen.hLine (20, 20 + i, 3 - std::abs (i - 2), 2);
    }
    else
        screen.fill (20, 20, 5, 5, 2);

    screen.fill (1, 32, 46, 14, 2);
    const auto& preset = processor.getPresets().currentPreset();
    const auto name = (preset == juce::File() ? juce::String ("UNTITLED")
                                              : preset.getFileNameWithoutExtension().toUpperCase())
                          .substring (0, kStatusChars);
    const int nameX = name.isEmpty() ? 24 : std::max ((47 - 4 * name.length()) / 2, 1) + 1;
    screen.textIn (nameX, 34, name, 0, 3, 42, Anchor::left);
    if (processor.getUndo().modified())
        screen.fill (42, 34, 3, 3, 0);

    auto& bank = processor.getPatterns();
    juce::String pattern;
    if (bank.padsPickPattern.load())
        pattern = "BANK " + juce::String::charToString ((juce::juce_wchar) ('A' + bank.bankShown.load())) + " ?";
    else if (bank.pendingIndex() >= 0 && bank.blinkOn())
        pattern = "NXT " + PatternBank::patternName (bank.pendingIndex());
    else
        pattern = "PAT " + PatternBank::patternName (bank.currentIndex());
    screen.textIn (0, 40, pattern, 0, 3, 42, Anchor::left);
    screen.textIn (0, 40, juce::String (bank.current().tracks[track].length) + "ST", 0, 3, 42, Anchor::right);

    drawStatusLine (screen);

    const int machine = processor.getMachines().requested (track);
    const juce::String family = processor.getMachines().slotIsReserved (track)
                                    ? juce::String ("--")
                                    : juce::String (MachineRegistry::familyName (MachineRegistry::get (machine).family));
    const int page = processor.getPanel().trackPage.load();
    const juce::String pageName = page >= 1 && page <= 3 ? trackPageName (page) : "SYNT";
    screen.inverse (1, 54, 46, 9, family + kChevron + trackNameOfCell (trackForCell (track)) + kChevron + pageName, false);
    lcdMachineZone = lcd::lcdToPanel (displayBounds(), 1, 54, 46, 9);

    float decibels = -60.0f;
    if (auto* level = tree.getParameter (ParamIds::level (track)))
        decibels = level->convertFrom0to1 (levelKnobValue());
    lcd::levelColumn (screen, (decibels + 60.0f) / 66.0f);
    if (processor.getKnobs().patternLock (track, kLevelLock) >= 0.0f)
        screen.frame (32, 1, 13, 7, 2);
}

void SkinEditor::drawStatusLine (lcd::Screen& screen)
{
    juce::String s = dragLegend();
    std::uint8_t ink = 2;
    const int track = juce::jlimit (0, 15, processor.getLive().selectedTrack.load());
    if (s.isEmpty() && panelMessage.showing())
        s = panelMessage.text();
    if (s.isEmpty() && processor.getMidiLearn().learnMode())
    {
        const auto armed = processor.getMidiLearn().armedCommand();
        s = armed.isNotEmpty() ? "LEARN " + commandLabel (armed) : juce::String ("MIDI LEARN");
    }
    if (s.isEmpty())
        if (const auto* step = heldStep())
            s = StepMenu::summary (*step, processor.getKnobs().targetStep (pressState.heldPad()), kStatusChars);
    if (s.isEmpty())
    {
        ink = 1;
        s = processor.getSamples().label (track).replace ("_", " ");
        if (s.isEmpty())
            s = "NOTE " + juce::String (processor.getKit().noteOfSlot (track));
    }
    screen.text (2, 48, s.substring (0, kStatusChars), ink);
}

void SkinEditor::drawFxColumn (lcd::Screen& screen)
{
    pageTitle (screen, "MASTER FX");
    const int shown = processor.getPanel().masterFxPage.load();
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
        lcdFxPageZones[(size_t) k] = lcd::lcdToPanel (displayBounds(), 1, (float) (12 + 8 * k), 46, 8);
    }
    pageFooter (screen, processor.getLive().fxOn.load(), "FN+GLOBAL", dragLegend(), panelMessage.showing() ? panelMessage.text() : "");
}

void SkinEditor::drawLfoColumn (lcd::Screen& screen)
{
    auto& tree = processor.getParameterTree();
    const int track = juce::jlimit (0, 15, processor.getLive().selectedTrack.load());
    pageTitle (screen, "LFO EDIT");
    screen.text (3, 13, juce::String ("TRK ") + trackNameOfCell (trackForCell (track)), 2);

    const int target = (int) rawValue (tree, ParamIds::lfoTrack (track));
    const juce::String who = target <= 0 ? juce::String ("OWN")
                             : target <= 16 ? juce::String (trackNameOfCell (trackForCell (target - 1)))
                                            : juce::String ("ALL");
    screen.text (3, 21, ">TRK " + who, 2);

    const int destination = (int) rawValue (tree, ParamIds::lfoDest (track));
    juce::String dest = ParamIds::lfoDestinationName (destination);
    if (destination >= 24)
    {
        const int machineTrack = target >= 1 && target <= 16 ? target - 1 : track;
        const auto& layout = MachineRegistry::get (processor.getMachines().requested (machineTrack)).layout;
        const int k = destination - 24;
        if (k < layout.count && layout.specs[k].shortLabel != nullptr && *layout.specs[k].shortLabel != 0)
            dest = layout.specs[k].shortLabel;
    }
    screen.text (3, 29, ">" + dest.substring (0, 10), 2);

    pageFooter (screen, processor.getLive().lfoOn.load(), "LFO BTN", dragLegend(), panelMessage.showing() ? panelMessage.text() : "");
}

juce::String SkinEditor::dragLegend() const
{
    if (draggedKnob() < 0)
        return {};
    const juce::String id = p2::kControls[(size_t) draggedKnob()].id;
    const int track = juce::jlimit (0, 15, processor.getLive().selectedTrack.load());
    const juce::String paramId = id == "level" ? ParamIds::level (track) : id == "master" ? juce::String (ParamIds::masterGain) : "";
    const auto* v = paramId.isEmpty() ? nullptr : processor.getParameterTree().getRawParameterValue (paramId);
    if (v == nullptr)
        return {};
    return (id == "level" ? "LEV " : "MAST ") + juce::String (v->load(), 1);
}

// Right part ------------------------------------------------------------------

void SkinEditor::drawKnobCells (lcd::Screen& screen)
{
    if (const auto view = windowState.waveformOff() ? std::nullopt : waveformView())
    {
        lcdKnobZones = {};
        const int track = juce::jlimit (0, 15, processor.getLive().selectedTrack.load());
        if (const auto sample = processor.getSamples().shownSample (track))
            lcd::drawWaveform (screen, *sample, *view);
        return;
    }
    for (int k = 0; k < 8; ++k)
        drawKnobCell (screen, k);
}

void SkinEditor::drawKnobCell (lcd::Screen& screen, int k)
{
    auto& knobs = processor.getKnobs();
    const auto& live = processor.getLive();
    const int track = juce::jlimit (0, 15, live.selectedTrack.load());
    const int c = k % 4, y0 = k < 4 ? 0 : 32, xc = 48 + 20 * c;
    lcdKnobZones[(size_t) k] = {};
    screen.hLine (xc, y0 + 10, 19, 1, 2);

    const auto def = knobs.definition (k);
    if (! KnobPages::hasTarget (def))
    {
        screen.textIn (55 + 20 * c, y0 + 3, "--", 1, 47 + 20 * c, 20, Anchor::centre);
        return;
    }
    std::uint8_t ink = 1;
    if (def.enabled)
    {
        const auto inkOf = [] (bool on) -> std::uint8_t { return on ? 2 : 1; };
        if (def.fullId != nullptr)
            ink = inkOf (live.fxOn.load());
        else if (def.idSuffix != nullptr)
            ink = inkOf (live.lfoOn.load());
        else if (def.lockIndex == 20 || def.lockIndex == 21)
            ink = inkOf (live.fxOn.load());
        else if (def.lockIndex >= 22 && def.lockIndex <= 24)
            ink = inkOf (live.lfoOn.load());
        else
            ink = 2;
    }
    const bool lockable = def.fullId == nullptr && def.idSuffix == nullptr;
    const auto* step = heldStep();
    const bool stepLocked = lockable && step != nullptr && step->lockFor (def.lockIndex) != nullptr;
    const bool patternLocked = lockable && ! stepLocked && knobs.patternLock (track, def.lockIndex) >= 0.0f;

    const float v = knobValue (k);
    const auto label = lcd::abbreviate (knobs.label (k), 4);
    const int m = label.length();
    const auto paramId = knobs.paramId (k);
    juce::String value;
    if (processor.getParameterTree().getParameter (paramId) != nullptr)
    {
        value = screenValue (k, v, 5);
        if (paramId == ParamIds::machineParam (track, 0))
            if (const auto note = processor.getPitch().noteOfPitch (track, v); note.isNotEmpty())
                value = note;
    }

    if (stepLocked)
    {
        screen.fill (xc, y0 + 2, 19, 7, 2);
        screen.textIn (xc + (m > 0 ? std::max ((20 - 4 * m) / 2, 1) : 9), y0 + 3, label, 0, xc, 19, Anchor::centre);
    }
    else
        screen.textIn (47 + 20 * c + (m > 0 ? (21 - 4 * m) / 2 : 10), y0 + 3, label, ink, 47 + 20 * c, 20, Anchor::centre);
    if (patternLocked)
        screen.frame (xc, y0 + 2, 19, 7, ink);

    screen.ring (57 + 20 * c, y0 + 19, ink);
    screen.needle (57 + 20 * c, y0 + 19, needleAngle (v), ink);
    lcdKnobZones[(size_t) k] = lcd::lcdToPanel (displayBounds(), (float) (52 + 20 * c), (float) (y0 + 14), 11, 11);
    screen.textIn (0, y0 + 25, value, ink, 47 + 20 * c, 20, Anchor::centre);
}

juce::String SkinEditor::screenValue (int k, float v, int n) const
{
    auto& knobs = processor.getKnobs();
    auto* param = processor.getParameterTree().getParameter (knobs.paramId (k));
    if (param == nullptr)
        return {};
    const auto s = lcd::shortValue (param->getText (v, 4), n);
    if (s.isEmpty() || dynamic_cast<juce::AudioParameterChoice*> (param) != nullptr
        || dynamic_cast<juce::AudioParameterBool*> (param) != nullptr || s.containsAnyOf ("ABCDEFGHIJKLMNOPQRSTUVWXYZ/"))
        return s;
    const auto def = knobs.definition (k);
    if (def.fullId == nullptr && def.idSuffix == nullptr && def.lockIndex >= 0 && def.lockIndex < 8)
    {
        const int track = juce::jlimit (0, 15, processor.getLive().selectedTrack.load());
        const auto& layout = MachineRegistry::get (processor.getMachines().requested (track)).layout;
        if (def.lockIndex < layout.count)
        {
            const int unit = layout.specs[def.lockIndex].unit;
            if (unit == ParamUnit::Integer || unit == ParamUnit::FmRatio)
                return s;
        }
    }
    return juce::String ((int) std::nearbyint (127.0f * juce::jlimit (0.0f, 1.0f, v)));
}

// Waveform view ---------------------------------------------------------------

std::optional<lcd::WaveView> SkinEditor::waveformView() const
{
    if (processor.getPanel().trackPage.load() != 0 || windowState.kitOpen() || windowState.songOpen() || windowState.fxOpen() || windowState.lfoOpen())
        return std::nullopt;
    const int track = juce::jlimit (0, 15, processor.getLive().selectedTrack.load());
    const int machine = processor.getMachines().requested (track);
    if (! MachineRegistry::playsSample (machine) || juce::String (MachineRegistry::get (machine).id) == "rm_wave")
        return std::nullopt;
    if (processor.getSamples().shownSample (track) == nullptr)
        return std::nullopt;
    auto& tree = processor.getParameterTree();
    const auto& layout = MachineRegistry::get (machine).layout;
    lcd::WaveView view;
    view.start = samplePoint (tree, track, layout.specs[4], 4);
    view.end = samplePoint (tree, track, layout.specs[5], 5);
    view.loop = juce::String (MachineRegistry::get (machine).id) == "rm_loop";
    view.position = processor.getKit().voice (track).getPosition();
    return view;
}

bool SkinEditor::waveformViewPossible (float& position) const
{
    const auto view = waveformView();
    position = view ? view->position : -1.0f;
    return view.has_value();
}

// Pages -----------------------------------------------------------------------

void SkinEditor::openMasterFx (int page)
{
    windowState.setTempoOpen (false);
    windowState.setSongOpen (false);
    windowState.setKitOpen (false);
    if (windowState.lfoOpen())
    {
        windowState.setLfoOpen (false);
        processor.getPanel().lfoEdit.exchange (false);
    }
    page = juce::jlimit (0, 3, page);
    windowState.setLastFxPage (page);
    windowState.setShownFxPage (page);
    processor.getPanel().masterFxPage.exchange (page);
    windowState.setFxOpen (true);
    showMessage (processor.getLive().fxOn.load() ? "MASTER FX: " + juce::String (ParamIds::masterFxPageName (page))
                                                 : juce::String ("MASTER FX OFF -- PRESS GLOBAL"),
                 45);
    topBar.refresh();
    repaint();
}

void SkinEditor::backToSteps()
{
    if (windowState.kitOpen())
        syncKitCursor();
    windowState.setTempoOpen (false);
    windowState.setSongOpen (false);
    windowState.setScaleOpen (false);
    windowState.setKitOpen (false);
    closeLcdPages();
    windowState.setMuteOpen (false);
    processor.getPatterns().padsPickPattern.exchange (false);
    processor.getMidiInput().padNoteLearn.exchange (-1);
    processor.getMidiInput().knobCcLearn.exchange (-1);
    pressState.setHeldPad (-1);
    pressState.setSelectionActive (false);
    pressState.setSelectedSteps (0);
    pressState.setFunctionLatch (false);
    pressState.setAccentArmed (false);
    pressState.setSwingArmed (false);
    pressState.setSlideArmed (false);
    processor.getPanel().gridEdit.exchange (true);
    const int track = juce::jlimit (0, 15, processor.getLive().selectedTrack.load());
    showMessage (juce::String ("STEPS ") + trackNameOfCell (trackForCell (track)), 40);
}
} // namespace tarvo::ui::panel
