/*
 * Shows the tempo and changes it from the panel's keys. The parameter tree holds the only copy of
 * the value: key() reads it, steps it and writes it back, and layout() reads it afresh for the
 * next drawing.
 */
#include "ui/editor/TempoWindow.h"

#include "machines/ParamIds.h"
#include "ui/editor/LcdMainPage.h"

namespace tarvo::ui::panel
{
namespace
{
using lcdwindow::Ink;
using lcdwindow::Layout;
using lcdwindow::Place;

constexpr float kMinTempo = 20.0f, kMaxTempo = 300.0f;
constexpr float kTitle = 13.0f;

struct KeyStep
{
    const char* id;
    float step;
};
// Steps in BPM, before FUNCTION scales them. A key that isn't listed leaves the tempo alone.
constexpr KeyStep kTempoSteps[] = { { "upBtn", 1.0f }, { "downBtn", -1.0f }, { "rightBtn", 10.0f }, { "leftBtn", -10.0f } };

const KeyStep* tempoStepOf (const juce::String& key)
{
    for (const auto& s : kTempoSteps)
        if (key == s.id)
            return &s;
    return nullptr;
}
} // namespace

TempoWindow::TempoWindow (juce::AudioProcessorValueTreeState& parametersIn, PressState& pressesIn, WindowState& windowsIn,
                          PanelView& viewIn, const palette::LcdColours& coloursIn, const LcdRenderer& fontsIn)
    : parameters (parametersIn), presses (pressesIn), windows (windowsIn), view (viewIn), colours (coloursIn), fonts (fontsIn)
{
}

void TempoWindow::key (const juce::String& key)
{
    if (key == "enterBtn")
    {
        windows.setTempoOpen (false);
        view.repaintAll();
        return;
    }
    const auto* entry = tempoStepOf (key);
    if (entry == nullptr)
        return;
    float step = entry->step;
    // FUNCTION refines only up and down, and only these use up the latch; left and right step by
    // 10 and leave it set.
    if (presses.functionLatch() && (key == "upBtn" || key == "downBtn"))
    {
        step *= 0.1f;
        presses.setFunctionLatch (false);
    }
    auto* bpm = dynamic_cast<juce::RangedAudioParameter*> (parameters.getParameter (ParamIds::seqBpm));
    if (bpm == nullptr)
        return;
    const float raw = parameters.getRawParameterValue (ParamIds::seqBpm)->load();
    // The sum is clamped in BPM and then converted, since the host call expects a value in 0..1.
    // At 120, up with FUNCTION asks for 120.1; at 25, left gives 15, which is raised to 20.
    bpm->setValueNotifyingHost (bpm->convertTo0to1 (juce::jlimit (kMinTempo, kMaxTempo, raw + step)));
    view.repaintAll();
}

// Each take or gap moves down the zone, so the order of the calls is the order on the screen. A
// missing parameter is shown as zero.
lcdwindow::Layout TempoWindow::layout (juce::Rectangle<float> zone) const
{
    Layout w (zone);
    w.titleBar ("TEMPO", kTitle);
    w.gap (lcdwindow::kGapBelowTitle);
    const auto* bpm = parameters.getRawParameterValue (ParamIds::seqBpm);
    const auto digits = lcd::tempoDigits (bpm != nullptr ? bpm->load() : 0.0f);
    w.text (w.take (33.6f), juce::String (digits.whole) + "." + juce::String (digits.tenth), 26, Ink::bright,
            Place::centre);
    w.gap (4.48f);
    w.text (w.take (lcdwindow::kHintBand), "UP / DOWN  +-1        FUNCTION  +-0.1", 9, Ink::dim, Place::centre);
    w.text (w.take (lcdwindow::kHintBand), "LEFT / RIGHT  +-10      EXIT  closes", 9, Ink::dim, Place::centre);
    return w;
}

void TempoWindow::draw (juce::Graphics& g, juce::Rectangle<float> zone) const
{
    layout (zone).paint (g, colours, fonts);
}
} // namespace tarvo::ui::panel
