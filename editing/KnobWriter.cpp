/*
 * Sends a knob value to the place the panel's mode calls for: the scale window, a pattern lock,
 * the held steps, or the parameter together with a live-recorded lock. write() makes that choice
 * from the Context its caller passes in, and its Answer carries the message to show, for how many
 * ticks, and whether a lock was written. Controller moves take the same path unless they are meant
 * for all tracks. The pattern edits themselves are left to the editing and knobs parts.
 */
#include "editing/KnobWriter.h"

#include "machines/ParamIds.h"

#include <cmath>

namespace tarvo
{
namespace
{
constexpr int kScaleLengthKnob = 0;
constexpr int kScaleSpeedKnob = 1;
constexpr int kScaleLengths = seq::kMaxSteps - 1; // length 1..64 over the knob's range
constexpr int kScaleSpeeds = 3;                    // the knob's speeds "1/4X" .. "2X"
constexpr int kScaleTicks = 30;
constexpr int kRefusalTicks = 40;
constexpr int kSectionOffTicks = 45;
constexpr const char* kLocksFull = "8 LOCKS MAX";

// DEL and REV on the ROUT page.
bool masterFxLock (int lockIndex) noexcept { return lockIndex == 20 || lockIndex == 21; }
// The LFO speed, depth and mix knobs, on the ROUT page and in the LFO editor.
bool lfoLock (int lockIndex) noexcept { return lockIndex >= 22 && lockIndex <= 24; }

// Each pass clears the lowest set bit, so 1010 becomes 1000, then 0, and the count is 2.
int padCount (std::uint16_t pads) noexcept
{
    int n = 0;
    for (; pads != 0; pads &= (std::uint16_t) (pads - 1))
        ++n;
    return n;
}
} // namespace

KnobWriter::KnobWriter (Parts p) : parts (p) {}

int KnobWriter::selected() const noexcept
{
    return juce::jlimit (0, seq::kTracks - 1, parts.live.selectedTrack.load());
}

int KnobWriter::stepOfPad (int pad) const noexcept { return parts.knobs.targetStep (pad); }

float KnobWriter::parameterValue (const juce::String& id) const
{
    const auto* p = id.isNotEmpty() ? parts.parameters.getParameter (id) : nullptr;
    return p != nullptr ? p->getValue() : -1.0f;
}

void KnobWriter::setParameter (const juce::String& id, float value)
{
    if (auto* p = id.isNotEmpty() ? parts.parameters.getParameter (id) : nullptr)
    {
        // The gesture calls bracket the change so that the host sees it as one complete user edit,
        // for example when it records automation.
        p->beginChangeGesture();
        p->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, value));
        p->endChangeGesture();
    }
}

void KnobWriter::resetParameter (const juce::String& id)
{
    if (const auto* p = id.isNotEmpty() ? parts.parameters.getParameter (id) : nullptr)
        setParameter (id, p->getDefaultValue());
}

// Reading ----------------------------------------------------------------------

float KnobWriter::scaleWindowValue (int knob) const
{
    // Held while t is in use, since it refers into the bank's pattern.
    const std::lock_guard<std::recursive_mutex> hold (parts.bank.editLock());
    const auto& t = parts.bank.pattern (parts.bank.currentIndex()).tracks[selected()];
    // Length 1 is 0 and length 64 is 1; 16 steps give 15/63, about 0.24.
    if (knob == kScaleLengthKnob)
        return (float) (juce::jlimit (1, seq::kMaxSteps, (int) t.length) - 1) / (float) kScaleLengths;
    // A speed number above 3 has no place on the knob and shows as fully turned.
    if (knob == kScaleSpeedKnob)
        return juce::jmin (1.0f, (float) t.speed / (float) kScaleSpeeds);
    return -1.0f;
}

float KnobWriter::value (int knob, const Context& c) const
{
    if (c.scaleWindow)
        return scaleWindowValue (knob);
    return parts.knobs.currentValue (knob, c.heldPad, c.patternLocks());
}

// A negative pattern lock means there is none, and the level parameter is shown. A missing
// parameter reads as 0 here, not as -1.
float KnobWriter::levelValue (const Context& c) const
{
    if (c.patternLocks())
        if (const float v = parts.knobs.patternLock (selected(), kLevelLock); v >= 0.0f)
            return v;
    return juce::jmax (0.0f, parameterValue (ParamIds::level (selected())));
}

float KnobWriter::masterValue() const { return juce::jmax (0.0f, parameterValue (ParamIds::masterGain)); }

float KnobWriter::defaultValue (int knob) const
{
    const auto* p = parts.parameters.getParameter (parts.knobs.paramId (knob));
    return p != nullptr ? p->getDefaultValue() : -1.0f;
}

// Writing ----------------------------------------------------------------------

KnobWriter::Answer KnobWriter::write (int knob, float value, bool onHeldStep, const Context& c)
{
    value = juce::jlimit (0.0f, 1.0f, value);
    if (c.scaleWindow)
        return writeScaleWindow (knob, value);
    const auto def = parts.knobs.definition (knob);
    if (def.fullId != nullptr || def.idSuffix != nullptr)
        return writeUnlockable (def, value, onHeldStep, c);
    if (def.lockIndex < 0)
        return {};

    // Only a notice: the value is still written below while the section is off.
    Answer a;
    if (const auto off = sectionOffMessage (def.lockIndex); off.isNotEmpty())
        a.show (off, kSectionOffTicks);
    // A pattern lock replaces the parameter write, so the track's own value stays as it was.
    if (c.patternLocks())
    {
        parts.editing.setPatternLock (selected(), def.lockIndex, value);
        return a;
    }
    if (onHeldStep && c.heldPad >= 0)
    {
        const auto locks = writeLocks (def.lockIndex, value, c);
        // A message about the locks takes the place of the section notice; without one the notice
        // is kept.
        return locks.message.isNotEmpty() ? locks : Answer { a.message, a.ticks, locks.lockWritten };
    }
    // Gives nothing when not recording. Whatever the result, the parameter is set afterwards, so
    // the knob is heard even when the step refuses the lock.
    switch (parts.knobs.recordLock (selected(), def.lockIndex, value))
    {
        case KnobPages::RecordResult::done: a.lockWritten = true; break;
        case KnobPages::RecordResult::stepOff: a.show ("NO TRIG ON THIS STEP", kRefusalTicks); break;
        case KnobPages::RecordResult::noFreeLock: a.show (kLocksFull, kRefusalTicks); break;
        case KnobPages::RecordResult::nothing: break;
    }
    setParameter (parts.knobs.paramId (knob), value);
    return a;
}

KnobWriter::Answer KnobWriter::writeScaleWindow (int knob, float value)
{
    if (knob != kScaleLengthKnob && knob != kScaleSpeedKnob)
        return {};
    const int track = selected();
    Answer a;
    {
        // Read the track where the edit lands (a started pending pattern folded first),
        // so the knob that is not turned keeps its value: a 3/4X speed stays 3/4X.
        const std::lock_guard<std::recursive_mutex> hold (parts.bank.editLock());
        parts.bank.reconcilePending();
        const auto& t = parts.bank.pattern (parts.bank.currentIndex()).tracks[track];
        // Rounds to the nearest step: a value of 0.5 gives 31.5, rounded to 32, and so length 33;
        // as a speed it gives 1.5, rounded to 2.
        const int length = knob == kScaleLengthKnob ? (int) std::nearbyint (value * kScaleLengths) + 1 : (int) t.length;
        const int speed = knob == kScaleSpeedKnob ? (int) std::nearbyint (value * kScaleSpeeds) : (int) t.speed;
        // Still under the edit lock, so the length and speed just read are the ones the edit
        // replaces.
        a.show (parts.editing.setLengthAndSpeed (track, length, speed), kScaleTicks);
    }
    return a;
}

// The message explains that no lock can be made, but the parameter is set all the same.
KnobWriter::Answer KnobWriter::writeUnlockable (const KnobDef& def, float value, bool onHeldStep, const Context& c)
{
    Answer a;
    if (onHeldStep || parts.live.recordOn.load() || c.patternLocks())
        a.show (juce::String (def.fullId != nullptr ? "MASTER FX" : "LFO CHOICE")
                    + (c.patternLocks() ? ": NO PATTERN LOCK" : ": NO STEP LOCK"),
                kRefusalTicks);
    setParameter (KnobPages::paramIdOf (def, selected()), value);
    return a;
}

KnobWriter::Answer KnobWriter::writeLocks (int lockIndex, float value, const Context& c)
{
    Answer a;
    a.lockWritten = true;
    bool full = false;
    // With two or more pads selected the value goes to each of them; otherwise only the held pad
    // gets it.
    if (padCount (c.selectedPads) >= 2)
    {
        // lockStep stands left of the ||, so the remaining pads are still written after one had no
        // free lock.
        for (int pad = 0; pad < 16; ++pad)
            if ((c.selectedPads & (1u << pad)) != 0)
                full = parts.editing.lockStep (selected(), pad, lockIndex, value) == PatternEditing::LockResult::noFreeLock
                       || full;
    }
    else
    {
        const auto r = parts.editing.lockStep (selected(), c.heldPad, lockIndex, value);
        full = r == PatternEditing::LockResult::noFreeLock;
        a.lockWritten = full || r == PatternEditing::LockResult::done;
    }
    if (full)
        a.show (kLocksFull, kRefusalTicks);
    return a;
}

// An empty text means that the section is on or that the target belongs to neither section.
juce::String KnobWriter::sectionOffMessage (int lockIndex) const
{
    if (masterFxLock (lockIndex) && ! parts.live.fxOn.load())
        return "MASTER FX OFF -- PRESS GLOBAL";
    if (lfoLock (lockIndex) && ! parts.live.lfoOn.load())
        return "LFO OFF -- PRESS LFO";
    return {};
}

void KnobWriter::writeLevel (float value, const Context& c)
{
    // The clamp is needed only here, as setParameter() clamps for itself.
    if (c.patternLocks())
        parts.editing.setPatternLock (selected(), kLevelLock, juce::jlimit (0.0f, 1.0f, value));
    else
        setParameter (ParamIds::level (selected()), value);
}

void KnobWriter::writeMaster (float value) { setParameter (ParamIds::masterGain, value); }

// Resets the parameter alone; a pattern lock on the level stays.
void KnobWriter::resetLevel() { resetParameter (ParamIds::level (selected())); }

void KnobWriter::resetMaster() { resetParameter (ParamIds::masterGain); }

// All tracks -------------------------------------------------------------------

juce::String KnobWriter::allTracksMessage (int knob, const TrackValues& start) const
{
    // Gives, for example, "ALL: TIME IS GLOBAL  TIME" or "ALL: 5/16 TRACKS (SAME MACHINE)  RTRG".
    // The addition in brackets belongs to the machine page, where only tracks with the selected
    // track's machine follow.
    const auto def = parts.knobs.definition (knob);
    juce::String text;
    if (def.fullId != nullptr)
        text = "ALL: " + parts.knobs.label (knob) + " IS GLOBAL";
    else
    {
        text = "ALL: " + juce::String (parts.knobs.countAllTracks (knob, start)) + "/16 TRACKS";
        if (parts.panel.trackPage.load() == 0)
            text << " (SAME MACHINE)";
    }
    return text + "  " + parts.knobs.label (knob);
}

// The scale window, a held pad and the command key each aim the move at one target, so they win
// over all-tracks mode, Shift and FUNCTION.
bool KnobWriter::controllerMovesAllTracks (const Context& c) const
{
    if (c.scaleWindow || c.heldPad >= 0 || c.commandHeld)
        return false;
    return parts.panel.allTracks.load() || c.shiftHeld || c.functionOn;
}

KnobWriter::Answer KnobWriter::controllerMove (int knob, float value, const Context& c)
{
    if (! controllerMovesAllTracks (c))
        return write (knob, value, c.heldPad >= 0, c);
    // Returns an empty answer, so an all-tracks move from a controller shows no message from here.
    parts.knobs.setAllTracksFromMidi (knob, juce::jlimit (0.0f, 1.0f, value));
    return {};
}
} // namespace tarvo
