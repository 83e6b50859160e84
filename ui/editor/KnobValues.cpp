/*
 * Joins the panel's press and window state with the knob writer, so that showing a knob and moving
 * it are judged by the same conditions. Reads and writes each build a new context through
 * knobContext(), hand it to the writer and pass its answer on to the view and the press state. The
 * held step and the LCD knob zones come through links, which must be set before heldStep() is
 * called. The tempo goes straight to its parameter instead.
 */
#include "ui/editor/KnobValues.h"

#include "machines/ParamIds.h"

#include <utility>

namespace tarvo::ui::panel
{
KnobValues::KnobValues (tarvo::KnobWriter& w, tarvo::PatternBank& b, juce::AudioProcessorValueTreeState& t, PressState& p,
                        const WindowState& ws, PanelView& v)
    : writer (w), patterns (b), parameters (t), presses (p), windows (ws), view (v)
{
}

void KnobValues::setLinks (Links l) { links = std::move (l); }

tarvo::KnobWriter::Context KnobValues::knobContext() const
{
    tarvo::KnobWriter::Context c;
    c.scaleWindow = windows.scaleOpen();
    c.commandHeld = presses.commandHeld();
    c.heldPad = presses.heldPad();
    // The selection mask is passed on only while a selection is active; otherwise it is 0,
    // whatever steps are still stored.
    c.selectedPads = presses.selectionActive() ? presses.selectedSteps() : std::uint16_t (0);
    c.functionOn = presses.functionLatch();
    return c;
}

float KnobValues::knobValue (int knob) const { return writer.value (knob, knobContext()); }

float KnobValues::levelKnobValue() const { return writer.levelValue (knobContext()); }

int KnobValues::lcdKnobAt (juce::Point<float> p) const { return links.knobZoneAt ? links.knobZoneAt (p) : -1; }

void KnobValues::setKnob (int knob, float value, bool onHeldStep)
{
    const auto answer = writer.write (knob, value, onHeldStep, knobContext());
    // The mark records that the held pad was used for a lock, and it is only ever set here, not
    // cleared.
    if (answer.lockWritten)
        presses.setHeldStepLocked (true);
    if (answer.message.isNotEmpty())
        view.showMessage (answer.message, answer.ticks);
    if (windows.scaleOpen())
        view.repaintPanel();
}

int KnobValues::selectedPadCount() const
{
    return presses.selectionActive() ? tarvo::KnobWriter::padCount (presses.selectedSteps()) : 0;
}

// The writer gives a message only for a section that is off, so an empty one means active.
bool KnobValues::lockSectionActive (int lockIndex) const { return writer.sectionOffMessage (lockIndex).isEmpty(); }

tarvo::seq::Step* KnobValues::heldStep() { return const_cast<tarvo::seq::Step*> (links.heldStep()); }

void KnobValues::pushPattern() { patterns.push(); }

void KnobValues::turnTempo (float pixels, bool fine)
{
    // The drag works on the normalised value: 220 pixels cross the whole tempo range, or 1400 with
    // fine, and the clamp stops it at either end.
    if (auto* p = parameters.getParameter (ParamIds::seqBpm))
        p->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, p->getValue() + pixels * (fine ? 1.0f / 1400.0f : 1.0f / 220.0f)));
}
} // namespace tarvo::ui::panel
