// The edit scope of the current pattern and the step edits.
#include "editing/PatternEditing.h"

#include "editing/StepEdits.h"
#include "engine/PatternTables.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace tarvo
{
namespace
{
// Ratchet counts a step accepts. A value outside the list is ignored, not moved to a neighbour: 5
// leaves the step at its old count.
constexpr int kRatchets[] = { 1, 2, 3, 4, 6, 8 };
constexpr int kMaxProbability = 100;

bool isRatchet (int v)
{
    return std::find (std::begin (kRatchets), std::end (kRatchets), v) != std::end (kRatchets);
}

// Flips a stored flag and returns its new state, which picks the message; any nonzero byte counts
// as on and becomes 0.
bool toggle (std::uint8_t& flag)
{
    flag = flag != 0 ? 0 : 1;
    return flag != 0;
}

// Only a positive offset gets an explicit sign, since a negative one brings its own: step index 4
// with micro -7 reads "S5 MICRO -7/24".
juce::String microText (int step, int micro)
{
    return "S" + juce::String (step + 1) + " MICRO " + (micro > 0 ? "+" : "") + juce::String (micro) + "/24";
}

// Changes one setting of the step; the message after "STEP n ", or the whole message for micro timing.
juce::String applySetting (seq::Step& s, PatternEditing::StepSetting setting, int v, int step)
{
    using Setting = PatternEditing::StepSetting;
    const juce::String prefix = "STEP " + juce::String (step + 1) + " ";
    switch (setting)
    {
        case Setting::probability:
            // Clamped before the cast, because an int too large for the byte would wrap: 300 is
            // stored as 100, not as 44.
            s.probability = (std::uint8_t) std::clamp (v, 0, kMaxProbability);
            return prefix + juce::String (s.probability) + " %";
        case Setting::condition:
            s.condition = (std::uint8_t) std::clamp (v, 0, seq::kConditions - 1);
            return prefix + seq::conditionName (s.condition);
        case Setting::ratchet:
            if (isRatchet (v))
                s.ratchet = (std::uint8_t) v;
            return prefix + "RATCHET X" + juce::String (s.ratchet);
        case Setting::accent:
            return prefix + (toggle (s.accent) ? "ACCENT" : "NO ACCENT");
        case Setting::mute:
            return prefix + (toggle (s.mute) ? "MUTED" : "PLAYS");
        case Setting::micro:
            s.micro = (std::int8_t) std::clamp (v, -seq::kMaxMicro, seq::kMaxMicro);
            return microText (step, s.micro);
    }
    return {};
}
} // namespace

PatternEditing::PatternEditing (PatternBank& b, LiveRequests& l, PanelState& p, juce::AudioProcessorValueTreeState& params)
    : bank (b), live (l), panel (p), parameters (params)
{
}

// The lock is taken in the initialiser list, so the fold, the index and the copy all happen under
// it. The copy goes to owner.before, one buffer shared by the whole object: a second Edit opened
// inside a live one would overwrite it and spoil the outer comparison.
PatternEditing::Edit::Edit (PatternEditing& o, Fold fold) : owner (o), hold (o.bank.editLock())
{
    // Folding comes before the index is read, since it can change which pattern is current.
    if (fold == Fold::first)
        owner.bank.reconcilePending();
    index = owner.bank.currentIndex();
    std::memcpy (&owner.before, &pattern(), sizeof (seq::Pattern));
}

void PatternEditing::Edit::markIfChanged()
{
    // Byte comparison against a byte copy: padding can only make a change look
    // present, never absent.
    if (std::memcmp (&owner.before, &pattern(), sizeof (seq::Pattern)) != 0)
        owner.bank.markEdited (index);
}

// Runs while the Edit is alive, so patternsChanged is called with the edit lock still held; it is
// skipped when unset.
void PatternEditing::Edit::publish (Store store)
{
    markIfChanged();
    owner.bank.push();
    if (store == Store::patterns && owner.patternsChanged)
        owner.patternsChanged();
}

juce::String PatternEditing::trackLabel (int track)
{
    return "TRACK " + juce::String (track + 1);
}

int PatternEditing::stepPage() const noexcept
{
    return panel.stepPage.load();
}

// Takes no lock itself; the page methods call it while they hold the edit lock. The clamp keeps
// the selected track inside the track array.
int PatternEditing::selectedPages() const
{
    return edit::pageCount (bank.current().tracks[std::clamp (live.selectedTrack.load(), 0, seq::kTracks - 1)]);
}

void PatternEditing::toggleStep (int track, int key, float velocity)
{
    Edit e (*this, Fold::no);
    auto& t = e.track (std::clamp (track, 0, seq::kTracks - 1));
    edit::toggleStep (t, edit::stepOfKey (stepPage(), key), velocity);
    e.markIfChanged();
}

juce::String PatternEditing::euclideanFill (int track, int pulses)
{
    if (! validTrack (track))
        return {};
    Edit e (*this, Fold::first);
    auto& t = e.track (track);
    const int n = t.playedLength();
    const int k = edit::euclideanFill (t, pulses);
    e.publish();
    return trackLabel (track) + ": EUCLID " + juce::String (k) + "/" + juce::String (n);
}

juce::String PatternEditing::setStepSetting (int track, int step, StepSetting setting, int value)
{
    if (! validTrack (track) || step < 0 || step >= seq::kMaxSteps)
        return {};
    Edit e (*this, Fold::no);
    auto& t = e.track (track);
    // The step is switched on before the setting is applied, so a ratchet value that is refused
    // still leaves the step on.
    edit::switchOn (t, step);
    const auto text = applySetting (t.steps[step], setting, value, step);
    e.publish();
    return text;
}
} // namespace tarvo
