// The clipboard part, its pattern edits, and copying into the clipboard.
#include "editing/ClipboardEditing.h"

#include "editing/ClipboardTargets.h"
#include "editing/PatternChange.h"
#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"

#include <algorithm>

namespace tarvo
{
using namespace clip;

ClipboardEditing::ClipboardEditing (Parts p) : parts (p) {}

int ClipboardEditing::selected() const noexcept
{
    // Clamped because callers index a pattern's tracks with the result directly.
    return juce::jlimit (0, seq::kTracks - 1, parts.live.selectedTrack.load());
}

int ClipboardEditing::targetPattern (int index) const noexcept
{
    return index >= 0 && index < PatternBank::kPatterns ? index : parts.bank.currentIndex();
}

// The edit runs first, then the comparison that marks the pattern, then the push that hands it
// over. The inner braces end the change before patternsChanged runs, so the hook never runs inside
// the edit.
void ClipboardEditing::editPattern (int p, const std::function<void (seq::Pattern&)>& edit, Store store)
{
    {
        PatternChange change (parts.bank, p);
        edit (change.pattern());
        change.markIfChanged();
        parts.bank.push();
    }
    if (store == Store::patterns && patternsChanged)
        patternsChanged();
}

void ClipboardEditing::editSelectedTrack (const std::function<void (seq::Track&)>& edit)
{
    // Read once before the edit, so the whole edit stays on one track even if the selection moves.
    const int t = selected();
    editPattern (parts.bank.currentIndex(), [&] (seq::Pattern& p) { edit (p.tracks[t]); });
}

bool ClipboardEditing::write (const juce::String& id, float value)
{
    // An empty id is not looked up and ends like an unknown one, with false and no gesture opened.
    auto* p = id.isNotEmpty() ? parts.parameters.getParameter (id) : nullptr;
    if (p == nullptr)
        return false;
    p->beginChangeGesture();
    p->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, value));
    p->endChangeGesture();
    return true;
}

// Each kind checks its index before touching the clipboard and sets c.kind only on success, so a
// refused copy leaves the earlier content ready to paste.
juce::String ClipboardEditing::copy (ClipKind kind, int index)
{
    auto& c = content();
    // Held until the copy returns, so the steps, track or pattern are taken in one consistent
    // state.
    const std::lock_guard<std::recursive_mutex> hold (parts.bank.editLock());
    const auto& current = parts.bank.current();
    if (kind == ClipKind::pattern)
    {
        const int p = targetPattern (index);
        c.pattern = parts.bank.pattern (p);
        c.kind = kind;
        return "PATTERN " + PatternBank::patternName (p) + " COPIED";
    }
    if (kind == ClipKind::page)
    {
        if (! validPage (index))
            return "INVALID PAGE";
        // With 16 steps a page, index 1 copies steps 16 to 31 of the selected track.
        std::copy_n (current.tracks[selected()].steps + index * edit::kStepsPerPage, edit::kStepsPerPage, c.page);
        c.kind = kind;
        return "PAGE " + number (index) + " COPIED";
    }
    if (kind == ClipKind::step)
    {
        if (! validStep (index))
            return "INVALID STEP";
        c.step = current.tracks[selected()].steps[index];
        c.kind = kind;
        // A step without a trig is copied like any other; only the message differs.
        return "STEP " + number (index) + (c.step.trig != 0 ? " COPIED" : " COPIED (OFF)");
    }
    // The kinds handled below take a track, so this check covers them together. Kind none also
    // lands here: index -1 answers INVALID TRACK, index 0 NOTHING TO COPY.
    if (! validTrack (index))
        return "INVALID TRACK";
    if (kind == ClipKind::track)
    {
        c.track = current.tracks[index];
        c.kind = kind;
        return "TRACK " + number (index) + " COPIED";
    }
    if (kind == ClipKind::machine || kind == ClipKind::sound)
        return copyMachine (kind, index);
    if (kind == ClipKind::knobPage)
        return copyKnobPage (index);
    return "NOTHING TO COPY";
}

// Stores normalised values, the same scale that write expects when they are pasted.
juce::String ClipboardEditing::copyMachine (ClipKind kind, int track)
{
    auto& c = content();
    const int machine = parts.machines.requested (track);
    for (int k = 0; k < ParamIds::kMachineParams; ++k)
        if (const auto* p = parts.parameters.getParameter (ParamIds::machineParam (track, k)))
            c.params[k] = p->getValue();
    // A machine copy leaves c.chain holding whatever an earlier sound copy put there; c.kind tells
    // pasteMachine not to use it.
    if (kind == ClipKind::sound)
        for (int i = 0; i < kSoundChainParams; ++i)
            if (const auto* p = parts.parameters.getParameter (soundChainParam (track, i)))
                c.chain[i] = p->getValue();
    c.machine = machine;
    c.hasSample = MachineRegistry::playsSample (machine);
    // A machine that plays no sample gets an empty file and sample, which replace those of the
    // previous copy.
    const auto held = c.hasSample && trackSample ? trackSample (track) : TrackSample {};
    c.sampleFile = held.file;
    c.sample = held.sample;
    c.kind = kind;
    return juce::String (MachineRegistry::get (machine).code) + " COPIED";
}

juce::String ClipboardEditing::copyKnobPage (int track)
{
    const int page = parts.panel.trackPage.load();
    const auto* knobs = trackPageKnobs (page);
    if (knobs == nullptr)
        return "USE MACHINE COPY FOR THE SYNTH PAGE";
    auto& c = content();
    int count = 0;
    for (int k = 0; k < kKnobsPerPage; ++k)
    {
        // Follows the knob's target alone; a target whose parameter is not found stores 0 and is
        // left out of the count.
        c.present[k] = KnobPages::hasTarget (knobs[k]);
        const auto* p = c.present[k] ? parts.parameters.getParameter (KnobPages::paramIdOf (knobs[k], track)) : nullptr;
        c.knobs[k] = p != nullptr ? p->getValue() : 0.0f;
        count += p != nullptr ? 1 : 0;
    }
    // Kept so that paste can refuse these knobs while another page is shown.
    c.knobPage = page;
    c.kind = ClipKind::knobPage;
    return juce::String (trackPageName (page)) + " PAGE COPIED (" + juce::String (count) + " KNOBS)";
}
} // namespace tarvo
