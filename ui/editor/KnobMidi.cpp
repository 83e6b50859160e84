/*
 * Carries learned MIDI controls to the same writes the mouse uses. A knob value is first checked
 * by the MIDI learn object, then goes either to an all-tracks move or to setKnob, and a move that
 * acted is reported back so that the next value can be judged against it. The level and master
 * commands follow the same check, write and report order. The wheel command skips the check
 * because it carries relative steps, which turnWheel applies to song fields, swing or tempo. Panel
 * state such as the held pad and the open windows chooses the path.
 */
#include "ui/editor/SkinEditor.h"

#include "machines/ParamIds.h"

#include <algorithm>
#include <cstdlib>

namespace tarvo::ui::panel
{
namespace
{
constexpr int kMidiWheelCentre = 64;
} // namespace

// A learned knob controller: soft takeover, then the all-tracks move or the knob's write.
void SkinEditor::midiKnob (int knob, float value)
{
    // knobContext() leaves shiftHeld unset and a controller brings no mouse event, so the key is
    // read from JUCE's current modifiers.
    auto c = knobContext();
    c.shiftHeld = juce::ModifierKeys::currentModifiers.isShiftDown();
    auto& learn = processor.getMidiLearn();
    const bool patternLocks = c.patternLocks();
    // With the scale window open the value is only recorded as seen and then written without the
    // takeover check, which is why the report after setKnob is skipped there too.
    if (windowState.scaleOpen())
        learn.pickupRecords().seenOnly (knob, value);
    else if (! learn.knobMayAct (knob, value, pressState.heldPad(), patternLocks))
    {
        if (pressState.heldPad() >= 0)
            pressState.setHeldStepLocked (true);
        return repaintPanel();
    }
    auto& writer = processor.getKnobWriter();
    if (writer.controllerMovesAllTracks (c))
    {
        writer.controllerMove (knob, value, c);
        learn.knobActed (knob);
        // The lower bound of 1 keeps the stored time from being 0, even for a move at tick 0.
        if (! processor.getPanel().allTracks.load() && pressState.functionLatch())
            pressState.setFunctionMidiMs (std::max<juce::uint32> (1, ticker.nowMs()));
    }
    else
    {
        setKnob (knob, value, pressState.heldPad() >= 0);
        if (! windowState.scaleOpen())
            learn.knobActed (knob, pressState.heldPad(), patternLocks);
    }
    repaintPanel();
}

// The continuous commands "level", "master" and "wheel"; false for any other command.
bool SkinEditor::midiContinuous (const juce::String& command, tarvo::MidiGesture gesture, int value)
{
    const bool level = command == "level", master = command == "master";
    if (! level && ! master && command != "wheel")
        return false;
    // The command is claimed although nothing is done, so the caller does not take it for an
    // unknown one.
    if (gesture != tarvo::MidiGesture::continuous)
        return true;
    auto& learn = processor.getMidiLearn();
    if (command == "wheel")
    {
        // Values below the centre are steps up and values above it are steps down: 3 gives +3,
        // while 127 gives 127 - 128 = -1. The centre itself gives no step.
        if (value != kMidiWheelCentre)
            turnWheel (value < kMidiWheelCentre ? value : value - 128);
    }
    else if (learn.continuousMayAct (command, value))
    {
        auto& writer = processor.getKnobWriter();
        if (level)
            writer.writeLevel ((float) value / 127.0f, {});
        else
            writer.writeMaster ((float) value / 127.0f);
        learn.continuousActed (command);
    }
    repaintPanel();
    return true;
}

// The "wheel" command: song fields in the song window, else the swing while
// SWING is armed (half a percent a step), else the tempo (1 BPM a step).
void SkinEditor::turnWheel (int steps)
{
    if (windowState.songOpen())
    {
        for (int i = 0; i < std::abs (steps); ++i)
            stepSongField (steps > 0 ? 1 : -1);
        return;
    }
    auto* p = processor.getParameterTree().getParameter (pressState.swingArmed() ? ParamIds::seqSwing : ParamIds::seqBpm);
    if (p == nullptr)
        return;
    const auto& range = p->getNormalisableRange();
    // The step is added in the parameter's own units and clamped before it is normalised again:
    // three steps down from 120 BPM give 117, three steps up add 1.5 to the swing.
    const float v = range.convertFrom0to1 (p->getValue()) + (float) steps * (pressState.swingArmed() ? 0.5f : 1.0f);
    // The gesture calls bracket the change so that the host sees one complete automation move.
    p->beginChangeGesture();
    p->setValueNotifyingHost (range.convertTo0to1 (juce::jlimit (range.start, range.end, v)));
    p->endChangeGesture();
}
} // namespace tarvo::ui::panel
