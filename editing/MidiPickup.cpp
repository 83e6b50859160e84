/*
 * Decides whether a controller value may move its target, so that parameters do not jump. Each
 * target's record remembers the last value sent and the value last written; callers ask first,
 * move the target, then report the result through acted(), without which the next hold test
 * compares against an old value.
 */
#include "editing/MidiPickup.h"

#include <cmath>

namespace tarvo
{
namespace
{
// 127 x v, rounded to the nearest integer with halves to even.
int shown (float v) { return (int) std::nearbyint (127.0f * v); }
} // namespace

MidiPickup::MidiPickup (MidiMessages& m) : messages (m) {}

void MidiPickup::setOn (bool enabled)
{
    on.store (enabled);
    resetAll();
}

void MidiPickup::resetAll()
{
    records.fill (Record {});
}

bool MidiPickup::accept (int target, const juce::String& label, float value, float current)
{
    if (! juce::isPositiveAndBelow (target, kTargets) || ! isOn())
        return true;
    auto& r = records[(size_t) target];
    if (r.caught)
    {
        // Compares the target with what was last written, not with the incoming value: if
        // something else moved it by more than 0.02, the catch is lost.
        if (std::abs (current - r.written) <= kHoldTolerance)
        {
            r.lastSent = value;
            r.seen = true;
            return true;
        }
        r.caught = false;
    }
    // From 0.3 to 0.7 around a target at 0.5 gives 0.2 * -0.2, which is negative, so a fast move
    // catches despite skipping the tolerance. Without a seen value, lastSent means nothing.
    const bool crossing = r.seen && (value - current) * (r.lastSent - current) <= 0.0f;
    if (std::abs (value - current) <= kCatchTolerance || crossing)
    {
        r.caught = r.seen = true;
        r.lastSent = value;
        return true;
    }
    refuse (r, label, value, current);
    return false;
}

void MidiPickup::refuse (Record& r, const juce::String& label, float value, float current)
{
    // Knob A sending 0.75 to a target at 0.5 shows "A 95>64".
    const auto text = label + " " + juce::String (shown (value)) + ">" + juce::String (shown (current));
    messages.postPickup (text, text);
    r.lastSent = value;
    r.seen = true;
}

bool MidiPickup::knobMayAct (int knob, int knobCc, float value, float current)
{
    if (! juce::isPositiveAndBelow (knob, kKnobs) || ! isOn())
        return true;
    auto& r = records[(size_t) knob];
    if (r.cc != knobCc)
    {
        r = Record {};
        r.cc = knobCc;
    }
    if (current < 0.0f)
    {
        seenOnly (knob, value);
        return true;
    }
    return accept (knob, knobLabel (knob), value, current);
}

void MidiPickup::acted (int target, float current)
{
    if (isOn() && juce::isPositiveAndBelow (target, kTargets) && current >= 0.0f)
        records[(size_t) target].written = current;
}

void MidiPickup::seenOnly (int target, float value)
{
    if (! juce::isPositiveAndBelow (target, kTargets))
        return;
    auto& r = records[(size_t) target];
    r.lastSent = value;
    r.seen = true;
    r.caught = false;
}
} // namespace tarvo
