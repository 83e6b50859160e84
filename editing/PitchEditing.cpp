/*
 * Sets the scale and key of tracks and moves their pitch by semitones, through host parameters and
 * through the locks stored in the bank's patterns. The pitch edits first ask pitchOf for the pitch
 * parameter of the machine requested for the track and stop when there is none. Shifts follow that
 * parameter's own law and are either all or nothing (transposeNotes) or clamped at the ends
 * (transposeAllPatterns). Patterns are written under the bank's edit lock, changed ones are
 * marked, and then the bank is pushed; edits ending in publishAndStore also have the stored
 * patterns rewritten.
 */
#include "editing/PitchEditing.h"

#include "editing/ParameterWrites.h"
#include "editing/PatternChange.h"
#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"
#include "machines/ParamLaw.h"
#include "machines/Scale.h"

#include <array>
#include <cmath>
#include <cstring>
#include <iterator>

namespace tarvo
{
namespace
{
// Root note used when sampleRoot is not wired or reports no sample.
constexpr int kDefaultRoot = 48;
constexpr int kMiddleC = 60;
constexpr float kShiftTolerance = 1.0e-4f;
constexpr const char* kScaleSampleMachines[] = { "rm_play", "rm_loop", "rm_bank" };

bool validTrack (int track) noexcept { return track >= 0 && track < seq::kTracks; }

juce::String signedNumber (int n)
{
    return (n >= 1 ? "+" : "") + juce::String (n);
}

// Shifts a value by n semitones and clamps it; false when it did not move.
bool shiftClamped (const ParamSpec& spec, float& value, int n)
{
    const float moved = juce::jlimit (0.0f, 1.0f, transposed (spec, value, (float) n));
    // A value already at the end of its range stays put and gives false, which keeps
    // transposeAllPatterns from marking a pattern where nothing moved.
    const bool changed = moved != value;
    value = moved;
    return changed;
}
} // namespace

PitchEditing::PitchEditing (PatternBank& b, juce::AudioProcessorValueTreeState& p, const RequestedMachines& m)
    : bank (b), parameters (p), machines (m)
{
}

bool PitchEditing::transposeValue (const ParamSpec& spec, float value, int n, float& out)
{
    const float shifted = transposed (spec, value, (float) n);
    // Shifting back exposes a clamp. If 0.9 is held at 1.0 by a shift worth 0.25, the way back
    // gives 0.75, which is 0.15 off, so the shift is refused and out keeps its old content.
    if (std::abs (transposed (spec, shifted, (float) -n) - value) >= kShiftTolerance)
        return false;
    out = shifted;
    return true;
}

// Must hold before the requested index is passed to MachineRegistry::get. The track itself is not
// checked here, so callers validate it first.
bool PitchEditing::machineInCatalogue (int track) const
{
    const int m = machines[(size_t) track].load();
    return m >= 0 && m < MachineRegistry::count();
}

PitchEditing::Pitch PitchEditing::pitchOf (int track) const
{
    if (! machineInCatalogue (track))
        return {};
    const auto& layout = MachineRegistry::get (machines[(size_t) track].load()).layout;
    const int p = pitchParamIndex (layout);
    return p < 0 ? Pitch {} : Pitch { &layout.specs[p], p };
}

float PitchEditing::pitchValue (int track, const Pitch& pitch) const
{
    const auto* p = parameters.getParameter (ParamIds::machineParam (track, pitch.index));
    return p != nullptr ? p->getValue() : pitch.spec->defaultValue;
}

juce::String PitchEditing::setScale (int track, int scale)
{
    if (! validTrack (track) || scale < 0 || scale >= scale::kScaleCount)
        return {};
    edit::setChoice (parameters, ParamIds::scale (track), scale);
    juce::String text = "TRACK " + juce::String (track + 1) + " SCALE: " + juce::String (scale::name (scale)).toUpperCase();
    if (scale != 0)
        text << " IN " << scale::pitchClassName (trackKey (track));
    return text;
}

juce::String PitchEditing::setKey (int track, int key)
{
    if (! validTrack (track) || key < 0 || key >= 12)
        return {};
    edit::setChoice (parameters, ParamIds::scaleKey (track), key);
    return "TRACK " + juce::String (track + 1) + " KEY: " + scale::pitchClassName (key);
}

int PitchEditing::trackScale (int track) const
{
    return validTrack (track) ? edit::choiceValue (parameters, ParamIds::scale (track)) : 0;
}

int PitchEditing::trackKey (int track) const
{
    return validTrack (track) ? edit::choiceValue (parameters, ParamIds::scaleKey (track)) % 12 : 0;
}

bool PitchEditing::playsInScale (int track) const
{
    if (! validTrack (track) || ! machineInCatalogue (track))
        return false;
    const char* id = MachineRegistry::get (machines[(size_t) track].load()).id;
    for (const char* m : kScaleSampleMachines)
        if (std::strcmp (id, m) == 0)
            return true;
    return false;
}

juce::String PitchEditing::noteOfPitch (int track, float value) const
{
    const int scale = trackScale (track);
    if (! validTrack (track) || scale == 0 || ! playsInScale (track))
        return {};
    const int sampleNote = sampleRoot ? sampleRoot (track) : -1;
    const int root = sampleNote >= 0 ? sampleNote : kDefaultRoot;
    const auto& spec = MachineRegistry::get (machines[(size_t) track].load()).layout.specs[0];
    const float u = physicalValue (spec, juce::jlimit (0.0f, 1.0f, value));
    // The pitch is turned into semitones, snapped to the scale and added to the root: root 48 with
    // a snapped offset of 7 names note 55.
    return scale::noteName (root + roundHalfAway (scale::snap (u, scale, trackKey (track), root)));
}

bool PitchEditing::transposeNotes (int track, int n, juce::String* message)
{
    const auto result = [message] (bool ok, const juce::String& text) {
        if (message != nullptr)
            *message = text;
        return ok;
    };
    if (! validTrack (track) || n == 0)
        return result (false, {});
    const auto pitch = pitchOf (track);
    if (pitch.spec == nullptr || ! transposable (*pitch.spec))
        return result (false, "NOTES: NONE");

    // Held from the fold to the push. PatternChange takes the same recursive mutex again, and the
    // fold has to come before currentIndex so that the locks of the pattern now playing are moved.
    const std::lock_guard<std::recursive_mutex> hold (bank.editLock());
    bank.reconcilePending();
    PatternChange change (bank, bank.currentIndex());
    auto& t = change.track (track);
    std::array<float, seq::kMaxSteps> shifted {};
    std::array<bool, seq::kMaxSteps> moves {};
    bool any = false, unlockedStepOn = false;
    for (int s = 0; s < t.playedLength(); ++s)
    {
        const auto& step = t.steps[s];
        if (step.trig == 0)
            continue;
        const float* lock = step.lockFor (pitch.index);
        // The pattern lock matters only to steps that are on without a pitch lock of their own, so
        // it moves only when there is at least one.
        unlockedStepOn = unlockedStepOn || lock == nullptr;
        if (lock == nullptr)
            continue;
        if (! transposeValue (*pitch.spec, *lock, n, shifted[(size_t) s]))
            return result (false, "NOTES: LIMIT");
        moves[(size_t) s] = any = true;
    }
    float patternValue = 0.0f;
    const bool movePatternLock = unlockedStepOn && t.patternLocks.has (pitch.index);
    if (movePatternLock && ! transposeValue (*pitch.spec, t.patternLocks.values[pitch.index], n, patternValue))
        return result (false, "NOTES: LIMIT");
    if (! any && ! movePatternLock)
        return result (false, "NOTES: NONE");

    // Writing starts only here, once every shift has passed, so a "NOTES: LIMIT" above leaves all
    // locks as they were. Each step written already holds a lock for this parameter.
    for (int s = 0; s < seq::kMaxSteps; ++s)
        if (moves[(size_t) s])
            t.steps[s].setLock (pitch.index, shifted[(size_t) s]);
    if (movePatternLock)
        t.patternLocks.set (pitch.index, patternValue);
    change.markIfChanged();
    bank.push();
    return result (true, "NOTES " + signedNumber (n));
}

juce::String PitchEditing::transposeAllPatterns (int track, int n)
{
    if (! validTrack (track) || n == 0 || ! machineInCatalogue (track))
        return {};
    const auto pitch = pitchOf (track);
    if (pitch.spec == nullptr)
        return "NO PITCH ON THIS MACHINE";

    const std::lock_guard<std::recursive_mutex> hold (bank.editLock());
    bank.reconcilePending();
    float value = pitchValue (track, pitch);
    // The parameter and each lock are clamped one by one, so values near the end of the range can
    // move less than n and lose their distance to the others.
    shiftClamped (*pitch.spec, value, n);
    edit::gesture (parameters, ParamIds::machineParam (track, pitch.index), value);

    for (int p = 0; p < PatternBank::kPatterns; ++p)
    {
        auto& t = bank.pattern (p).tracks[track];
        bool changed = false;
        if (t.patternLocks.has (pitch.index))
            changed = shiftClamped (*pitch.spec, t.patternLocks.values[pitch.index], n);
        // Covers all stored steps, including those switched off or past the track's length. The
        // shift stands left of the || so that it runs for each matching lock; the other way round,
        // the first change would short-circuit the rest.
        for (auto& step : t.steps)
            for (int l = 0; l < step.lockCount && l < seq::kStepLocks; ++l)
                if (step.locks[l].param == pitch.index)
                    changed = shiftClamped (*pitch.spec, step.locks[l].value, n) || changed;
        if (changed)
            bank.markEdited (p);
    }
    publishAndStore();
    return "T" + juce::String (track + 1) + " PITCH " + signedNumber (n) + " ALL PATT";
}

bool PitchEditing::lockStepPitch (int track, int step, int note)
{
    if (! validTrack (track) || step < 0 || step >= seq::kMaxSteps)
        return false;
    const auto pitch = pitchOf (track);
    if (pitch.spec == nullptr)
        return false;
    // The distance from note 60 is added to the track's present pitch: note 67 locks it 7
    // semitones higher, note 60 locks it unchanged.
    const float value = juce::jlimit (0.0f, 1.0f, transposed (*pitch.spec, pitchValue (track, pitch), (float) (note - kMiddleC)));
    {
        // The inner block ends this change, and with it its hold on the edit lock, before
        // publishAndStore pushes and calls back.
        PatternChange change (bank, bank.currentIndex());
        auto& s = change.track (track).steps[step];
        s.trig = 1;
        s.setLock (pitch.index, value); // refused on a step full of other locks
        change.markIfChanged();
    }
    publishAndStore();
    return true;
}

void PitchEditing::publishAndStore()
{
    bank.push();
    if (patternsChanged)
        patternsChanged();
}
} // namespace tarvo
