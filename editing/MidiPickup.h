#pragma once

#include "editing/MidiMessages.h"

#include <array>
#include <atomic>

namespace tarvo
{
// Soft takeover: a controller moves its target only once it has caught the
// target's current value. Targets 0..7 are the panel knobs ("A".."H"), 8 the
// selected track's level ("LEV"), 9 the master gain ("MST"). Message thread,
// except the switch, which any thread may read.
class MidiPickup
{
public:
    static constexpr int kKnobs = 8;
    static constexpr int kLevel = 8;
    static constexpr int kMaster = 9;
    static constexpr int kTargets = 10;
    static constexpr float kHoldTolerance = 0.02f;
    static constexpr float kCatchTolerance = 3.0f / 127.0f;

    struct Record
    {
        bool caught = false;
        bool seen = false;
        float lastSent = 0.0f;
        float written = 0.0f;
        int cc = -2; // the controller a knob's record was built for; -2 after a reset
    };

    explicit MidiPickup (MidiMessages& messages);

    bool isOn() const noexcept { return on.load(); }
    // Sets the switch and resets every record.
    void setOn (bool enabled);
    // Sets the switch alone: any thread (the records stay the message thread's).
    void setSwitch (bool enabled) noexcept { on.store (enabled); }
    void resetAll();

    // The decision for a controller sending `value` to a target now at `current`.
    bool accept (int target, const juce::String& label, float value, float current);
    // A knob's controller value: a record built for another controller starts
    // again; a knob that drives nothing (current < 0) only notes the value.
    bool knobMayAct (int knob, int knobCc, float value, float current);
    // After the controller moved a target, the value it left there.
    void acted (int target, float current);
    // Notes a value without moving the target.
    void seenOnly (int target, float value);

    const Record& record (int target) const { return records[(size_t) target]; }
    static juce::String knobLabel (int knob) { return juce::String::charToString ((juce::juce_wchar) ('A' + knob)); }

private:
    void refuse (Record& r, const juce::String& label, float value, float current);

    MidiMessages& messages;
    std::atomic<bool> on { true };
    std::array<Record, kTargets> records {};
};
} // namespace tarvo
