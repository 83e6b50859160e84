/*
 * Applies incoming MIDI controller values to the knobs, the level and master controls, and the
 * wheel. Absolute values first pass a check in the learn part, which may hold them back, and are
 * reported to it again once they have acted. The wheel sends relative turns instead, which move
 * the song window's field or else the tempo or swing. Knob moves go either through the writer, for
 * all tracks at once, or through the knob values.
 */
#include "ui/editor/MidiKnobs.h"

#include "machines/ParamIds.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace tarvo::ui::panel
{
namespace
{
constexpr int kMidiWheelCentre = 64;
} // namespace

MidiKnobs::MidiKnobs (Parts p, PressState& ps, const WindowState& w, PanelView& v, KnobValues& kv, WindowSteps& s)
    : parts (p), presses (ps), windows (w), view (v), values (kv), steps (s)
{
}

void MidiKnobs::setLinks (Links l) { links = std::move (l); }

void MidiKnobs::controller (int knob, float value)
{
    auto c = values.knobContext();
    // Shift is read from the keyboard at this moment, replacing whatever the context held.
    c.shiftHeld = juce::ModifierKeys::currentModifiers.isShiftDown();
    auto& learn = parts.learn;
    const bool patternLocks = c.patternLocks();
    // With the scale window open the value is only recorded as seen: the check is skipped, and so
    // is the knobActed report below.
    if (windows.scaleOpen())
        learn.pickupRecords().seenOnly (knob, value);
    else if (! learn.knobMayAct (knob, value, presses.heldPad(), patternLocks))
    {
        // Even a move that is held back marks the held step as locked.
        if (presses.heldPad() >= 0)
            presses.setHeldStepLocked (true);
        return view.repaintPanel();
    }
    auto& writer = parts.writer;
    if (writer.controllerMovesAllTracks (c))
    {
        writer.controllerMove (knob, value, c);
        learn.knobActed (knob);
        // At least 1, so that a clock reading of 0 is not stored as 0.
        if (! parts.panel.allTracks.load() && presses.functionLatch())
            presses.setFunctionMidiMs (std::max<juce::uint32> (1, links.tickMs()));
    }
    else
    {
        values.setKnob (knob, value, presses.heldPad() >= 0);
        if (! windows.scaleOpen())
            learn.knobActed (knob, presses.heldPad(), patternLocks);
    }
    view.repaintPanel();
}

bool MidiKnobs::continuous (const juce::String& command, tarvo::MidiGesture gesture, int value)
{
    const bool level = command == "level", master = command == "master";
    if (! level && ! master && command != "wheel")
        return false;
    // Presses and releases of these commands count as taken, so the caller does not go on to treat
    // them as buttons.
    if (gesture != tarvo::MidiGesture::continuous)
        return true;
    auto& learn = parts.learn;
    if (command == "wheel")
    {
        if (value != kMidiWheelCentre)
            turnWheel (value < kMidiWheelCentre ? value : value - 128);
    }
    else if (learn.continuousMayAct (command, value))
    {
        if (level)
            parts.writer.writeLevel ((float) value / 127.0f, {});
        else
            parts.writer.writeMaster ((float) value / 127.0f);
        learn.continuousActed (command);
    }
    view.repaintPanel();
    return true;
}

void MidiKnobs::turnWheel (int count)
{
    // The song field moves in single steps, so a turn of 3 makes three calls.
    if (windows.songOpen())
    {
        for (int i = 0; i < std::abs (count); ++i)
            steps.stepSongField (count > 0 ? 1 : -1);
        return;
    }
    auto* p = parts.parameters.getParameter (presses.swingArmed() ? ParamIds::seqSwing : ParamIds::seqBpm);
    if (p == nullptr)
        return;
    const auto& range = p->getNormalisableRange();
    // The sum is done in real units and clamped to the range: a turn of -3 takes a tempo of 120 to
    // 117, but swing down by only 1.5.
    const float v = range.convertFrom0to1 (p->getValue()) + (float) count * (presses.swingArmed() ? 0.5f : 1.0f);
    // The gesture calls bracket the change so that the host can record it as one user edit.
    p->beginChangeGesture();
    p->setValueNotifyingHost (range.convertTo0to1 (juce::jlimit (range.start, range.end, v)));
    p->endChangeGesture();
}
} // namespace tarvo::ui::panel
