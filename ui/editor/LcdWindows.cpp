// The LCD's tempo, mute and scale windows, the keys of the tempo window and of
// the master-effects page, and the mutes toggled from notes or prepared with shift.
#include "machines/ParamIds.h"
#include "ui/editor/LcdMainPage.h"
#include "ui/editor/SkinEditor.h"

namespace tarvo::ui::panel
{
namespace
{
using lcdwindow::Ink;
using lcdwindow::Layout;
using lcdwindow::Place;

constexpr float kMinTempo = 20.0f, kMaxTempo = 300.0f;
constexpr int kMuteMessageTicks = 45;
constexpr float kTempoTitle = 13.0f, kTitle = 14.56f;
constexpr float kGapBelowTitle = 6.72f, kHintBand = 13.44f;
constexpr int kMuteColumns = 8;

struct KeyStep
{
    const char* id;
    float step;
};
constexpr KeyStep kTempoSteps[] = { { "upBtn", 1.0f }, { "downBtn", -1.0f }, { "rightBtn", 10.0f }, { "leftBtn", -10.0f } };
const char* const kSpeedNames[] = { "1/4X", "1/2X", "1X", "2X" };

const KeyStep* tempoStepOf (const juce::String& key)
{
    for (const auto& s : kTempoSteps)
        if (key == s.id)
            return &s;
    return nullptr;
}

// A track's name as its cell shows it (cell t shows track t).
juce::String trackName (int track) { return trackNameOfCell (juce::jlimit (0, 15, track)); }
} // namespace

// Keys -----------------------------------------------------------------------

void SkinEditor::tempoWindowKey (const juce::String& key)
{
    if (key == "enterBtn")
    {
        windowState.setTempoOpen (false);
        repaint();
        return;
    }
    const auto* entry = tempoStepOf (key);
    if (entry == nullptr)
        return;
    float step = entry->step;
    if (pressState.functionLatch() && (key == "upBtn" || key == "downBtn"))
    {
        step *= 0.1f;
        pressState.setFunctionLatch (false);
    }
    auto& tree = processor.getParameterTree();
    auto* bpm = dynamic_cast<juce::RangedAudioParameter*> (tree.getParameter (ParamIds::seqBpm));
    if (bpm == nullptr)
        return;
    const float raw = tree.getRawParameterValue (ParamIds::seqBpm)->load();
    bpm->setValueNotifyingHost (bpm->convertTo0to1 (juce::jlimit (kMinTempo, kMaxTempo, raw + step)));
    repaint();
}

void SkinEditor::fxWindowKey (const juce::String& key)
{
    const int forward = key == "rightBtn" ? 1 : key == "leftBtn" ? 3 : 0;
    if (forward == 0)
        return;
    auto& shown = processor.getPanel().masterFxPage;
    // The remainder keeps the dividend's sign: from no page (-1) RIGHT gives 0 and LEFT gives 2.
    int page = (shown.load() + forward) % 4;
    if (page < 0)
        page = -1;
    shown.exchange (page);
    windowState.setLastFxPage (page);
    windowState.setShownFxPage (page);
    repaint();
}

// Mutes ----------------------------------------------------------------------

void SkinEditor::serveMutesByNotes()
{
    auto& midi = processor.getMidiInput();
    midi.muteWindowOpen.exchange (windowState.muteOpen());
    const auto mask = midi.muteByNoteMask.exchange (0);
    int last = -1;
    for (int t = 0; t < 16; ++t)
        if (((mask >> t) & 1) != 0)
        {
            processor.getPatternEditing().toggleTrackMute (t);
            last = t;
        }
    if (last < 0)
        return;
    showMessage (trackName (last) + (trackMuted (last) ? " MUTED" : " ON"), kMuteMessageTicks);
    repaint();
}

void SkinEditor::applyPreparedMutes()
{
    if (pressState.preparedMutes() == 0)
        return;
    int n = 0;
    for (int t = 0; t < 16; ++t)
        if (((pressState.preparedMutes() >> t) & 1) != 0)
        {
            processor.getPatternEditing().toggleTrackMute (t);
            ++n;
        }
    pressState.setPreparedMutes (0);
    showMessage ("MUTES: " + juce::String (n) + (n < 2 ? " TRACK SWITCHED" : " TRACKS SWITCHED"), kMuteMessageTicks);
    repaint();
}

// Drawings -------------------------------------------------------------------

void SkinEditor::drawTempoWindow (juce::Graphics& g, juce::Rectangle<float> zone)
{
    tempoWindowLayout (zone).paint (g, lcdColours, lcd);
}

void SkinEditor::drawMuteWindow (juce::Graphics& g, juce::Rectangle<float> zone)
{
    muteWindowLayout (zone).paint (g, lcdColours, lcd);
}

void SkinEditor::drawScaleWindow (juce::Graphics& g, juce::Rectangle<float> zone)
{
    scaleWindowLayout (zone).paint (g, lcdColours, lcd);
}

lcdwindow::Layout SkinEditor::tempoWindowLayout (juce::Rectangle<float> zone) const
{
    Layout w (zone);
    w.titleBar ("TEMPO", kTempoTitle);
    w.gap (kGapBelowTitle);
    const auto* bpm = processor.getParameterTree().getRawParameterValue (ParamIds::seqBpm);
    const auto digits = lcd::tempoDigits (bpm != nullptr ? bpm->load() : 0.0f);
    w.text (w.take (33.6f), juce::String (digits.whole) + "." + juce::String (digits.tenth), 26, Ink::bright,
            Place::centre);
    w.gap (4.48f);
    w.text (w.take (kHintBand), "UP / DOWN  +-1        FUNCTION  +-0.1", 9, Ink::dim, Place::centre);
    w.text (w.take (kHintBand), "LEFT / RIGHT  +-10      EXIT  closes", 9, Ink::dim, Place::centre);
    return w;
}

lcdwindow::Layout SkinEditor::muteWindowLayout (juce::Rectangle<float> zone) const
{
    Layout w (zone);
    w.titleBar ("MUTE", kTitle);
    w.gap (kGapBelowTitle);
    w.text (w.takeBottom (kHintBand), "STEPS OR TRACKS: MUTE     EXIT: CLOSE", 9, Ink::dim, Place::centre);
    const auto grid = w.rest();
    const float cw = grid.getWidth() / (float) kMuteColumns, rh = grid.getHeight() / 2.0f;
    for (int t = 0; t < 16; ++t)
    {
        const juce::Rectangle<float> box (grid.getX() + (float) (t % kMuteColumns) * cw + 2.0f,
                                          grid.getY() + (float) (t / kMuteColumns) * rh + 2.0f,
                                          std::max (0.0f, cw - 4.0f), std::max (0.0f, rh - 4.0f));
        const bool muted = trackMuted (t);
        if (muted)
            w.fill (box, Ink::bright);
        w.text (box, trackName (t), 12, muted ? Ink::glass : Ink::bright, Place::centre);
    }
    return w;
}

lcdwindow::Layout SkinEditor::scaleWindowLayout (juce::Rectangle<float> zone) const
{
    const int track = juce::jlimit (0, 15, processor.getLive().selectedTrack.load());
    const auto& steps = processor.getPatterns().current().tracks[(size_t) track];
    Layout w (zone);
    w.titleBar ("SCALE  " + trackName (track), kTitle);
    w.gap (kGapBelowTitle);
    w.text (w.takeBottom (kHintBand), "A: LENGTH   B: SPEED   TRACKS: CHOOSE   EXIT: CLOSE", 9, Ink::dim,
            Place::centre);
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
        w.text (box.removeFromTop (std::min (boxHeight, 15.68f)), b.label, 9, Ink::bright, Place::centre);
        w.text (box, b.value, 12, Ink::bright, Place::centre);
    }
    return w;
}
} // namespace tarvo::ui::panel
