// Pasting the clipboard, and duplicating a target onto the next one.
#include "editing/ClipboardEditing.h"

#include "editing/ClipboardTargets.h"
#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"

#include <algorithm>
#include <memory>

namespace tarvo
{
using namespace clip;

namespace
{
// What duplicate accepts: the kind word and how many targets there are.
struct DuplicateTarget
{
    // Null marks a kind that cannot be duplicated.
    const char* word;
    int count;
};

// The count is the number of valid indices, so count - 1 is the last target and has no next one to
// copy onto.
DuplicateTarget duplicateTarget (ClipKind kind)
{
    switch (kind)
    {
        case ClipKind::track: return { "TRACK", seq::kTracks };
        case ClipKind::pattern: return { "PATTERN", PatternBank::kPatterns };
        case ClipKind::step: return { "STEP", seq::kMaxSteps };
        case ClipKind::page: return { "PAGE", edit::kPages };
        case ClipKind::none:
        case ClipKind::machine:
        case ClipKind::sound:
        case ClipKind::knobPage:
            break;
    }
    return { nullptr, 0 };
}
} // namespace

// The index is checked first, then the clipboard, and only then is anything written. A pattern
// index needs no check because targetPattern replaces an invalid one with the current pattern.
juce::String ClipboardEditing::paste (ClipKind kind, int index)
{
    if (kind == ClipKind::page && ! validPage (index))
        return "INVALID PAGE";
    if (kind == ClipKind::step && ! validStep (index))
        return "INVALID STEP";
    if (takesTrack (kind) && ! validTrack (index))
        return "INVALID TRACK";
    const auto& c = content();
    // Compared only when knobs are both copied and asked for, so the message can name both pages.
    // The shown page is read once, so the test and the message agree.
    if (const int shown = parts.panel.trackPage.load();
        kind == ClipKind::knobPage && c.kind == ClipKind::knobPage && c.knobPage != shown)
        return juce::String ("PAGE MISMATCH: COPIED ") + trackPageName (c.knobPage) + ", SHOWING " + trackPageName (shown);
    if (kind == ClipKind::none || c.kind == ClipKind::none)
        return "CLIPBOARD EMPTY";
    // The kinds must be equal: a copied sound cannot be pasted as a machine, although both end in
    // pasteMachine.
    if (c.kind != kind)
        return "NOTHING OF THAT KIND COPIED";

    switch (kind)
    {
        case ClipKind::track:
            // Store::patterns makes editPattern call patternsChanged afterwards; step and page
            // pastes leave that out.
            editPattern (parts.bank.currentIndex(), [&] (seq::Pattern& p) { p.tracks[index] = c.track; }, Store::patterns);
            return "TRACK " + number (index) + " PASTED";
        case ClipKind::pattern:
        {
            const int target = targetPattern (index);
            editPattern (target, [&] (seq::Pattern& p) { p = c.pattern; }, Store::patterns);
            return "PATTERN " + PatternBank::patternName (target) + " PASTED";
        }
        case ClipKind::step:
            editSelectedTrack ([&] (seq::Track& t) { t.steps[index] = c.step; });
            return "STEP " + number (index) + " PASTED";
        case ClipKind::page:
            // Copies a full page of steps, so validPage above is what keeps the write inside the
            // track.
            editSelectedTrack ([&] (seq::Track& t) { std::copy_n (c.page, edit::kStepsPerPage, t.steps + index * edit::kStepsPerPage); });
            return "PAGE " + number (index) + " PASTED";
        case ClipKind::machine:
        case ClipKind::sound:
            return pasteMachine (index);
        case ClipKind::knobPage:
            return pasteKnobPage (index);
        case ClipKind::none:
            break;
    }
    return "CLIPBOARD EMPTY";
}

juce::String ClipboardEditing::pasteMachine (int track)
{
    const auto& c = content();
    // The machine is switched before its parameters are written, and without loading defaults, so
    // the copied values are the ones that remain.
    parts.machines.setWithoutDefaults (track, c.machine);
    for (int k = 0; k < ParamIds::kMachineParams; ++k)
        write (ParamIds::machineParam (track, k), c.params[k]);
    // Only a sound copy filled c.chain; after a machine copy its values may belong to an earlier
    // copy or be zero.
    if (c.kind == ClipKind::sound)
        for (int i = 0; i < kSoundChainParams; ++i)
            write (soundChainParam (track, i), c.chain[i]);
    // Without a copied sample the track's own sample is left alone.
    if (c.hasSample && placeSample)
        placeSample (track, c.sampleFile, c.sample);
    return juce::String (MachineRegistry::get (c.machine).code) + " PASTED ON " + number (track);
}

// Takes the knob table of the copied page, which paste has already matched with the shown one.
// Knobs that had no target when copied are skipped.
juce::String ClipboardEditing::pasteKnobPage (int track)
{
    const auto& c = content();
    const auto* knobs = trackPageKnobs (c.knobPage);
    int count = 0;
    for (int k = 0; k < kKnobsPerPage && knobs != nullptr; ++k)
        if (c.present[k])
        {
            write (KnobPages::paramIdOf (knobs[k], track), c.knobs[k]);
            ++count;
        }
    return juce::String (trackPageName (c.knobPage)) + " PAGE PASTED ON " + number (track) + " (" + juce::String (count) + " KNOBS)";
}

// Runs as a copy and a paste through the real clipboard, whose content is saved before and
// restored after. Steps and pages stay within the selected track.
juce::String ClipboardEditing::duplicate (ClipKind kind, int index)
{
    const auto target = duplicateTarget (kind);
    if (target.word == nullptr)
        return "NOTHING TO DUPLICATE HERE";
    const juce::String word (target.word);
    // Resolved before the range check, so index -1 duplicates the current pattern, while for the
    // other kinds it is refused.
    if (kind == ClipKind::pattern)
        index = targetPattern (index);
    if (index < 0 || index >= target.count)
        return "INVALID " + word;
    const auto name = [kind] (int i) { return kind == ClipKind::pattern ? PatternBank::patternName (i) : number (i); };
    // Pattern 126 can go onto 127, but 127 is refused because paste would turn index 128 into the
    // current pattern.
    if (index == target.count - 1)
        return word + " " + name (index) + " IS THE LAST -- NOTHING AFTER IT";

    // Held on the heap, since the content includes a whole pattern. It must be taken before copy
    // overwrites the clipboard.
    const auto kept = std::make_unique<ClipboardContent> (content());
    copy (kind, index);
    paste (kind, index + 1);
    // Restored only after paste, which reads the target's data from the same content.
    content() = *kept;
    return word + " " + name (index) + " DUPLICATED TO " + name (index + 1);
}
} // namespace tarvo
