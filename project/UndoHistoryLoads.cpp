// The loads in the undo history: a preset load's step with the preset held on either
// side, a host's load taken on its own thread and handed over before the next action on
// the history (after the work it replaced, an audition's included), and the opening a
// host's first restore makes.
#include "project/UndoHistory.h"

#include "project/SnapshotOutlines.h"

#include <utility>

namespace tarvo
{
UndoHistory::PresetHeld UndoHistory::presetHeld() const
{
    return { parts.presets.currentPreset(), parts.presets.favouriteOn(), savedEditHash };
}

void UndoHistory::captureLoad (const PresetHeld& before)
{
    const InOrder ordered (*this);
    if (isAside())
        return;
    appendLoad (before, presetHeld(), hashes(), {});
}

// Untitled on both sides: only the state as saved tells the work apart. A load that kept
// every edit's value may still have changed what no writer makes (a host's own elements):
// the step it would add is compared with the one the state is at. A load that changed
// nothing a step puts back is no step.
void UndoHistory::appendLoad (const PresetHeld& before, PresetHeld after, const EditHash& h, std::optional<StateSnapshot> taken)
{
    const bool sameSaved = before.saved.has_value() == after.saved.has_value()
                           && (! before.saved || sameStep (*before.saved, *after.saved));
    const bool same = before.preset == after.preset && before.favourite == after.favourite
                      && (before.preset != juce::File() || sameSaved);
    if (same && ! history.empty() && sameStep (h, snapshotHash))
    {
        if (! taken)
            taken = takeSnapshot (&history[(size_t) cursor]);
        if (! sameOutline (*taken->outline, *history[(size_t) cursor].outline, setupFromFile()))
            appendSnapshot (h, std::move (taken));
        return;
    }
    appendSnapshot (h, std::move (taken));
    if (! same) // a step even over an equal state: the file or its mark changed
        fileChanges.back() = FileChange { before, std::move (after) };
}

bool UndoHistory::atOpening() const
{
    return history.size() == 1 && ! capturePending && sameStep (liveEditHash, snapshotHash) && ! isAside();
}

const StateSnapshot* UndoHistory::lastTaken() const
{
    return ! hostLoads.empty() ? &hostLoads.back().snapshot : history.empty() ? nullptr : &history.back();
}

void UndoHistory::queueHostLoad (TakenLoad taken)
{
    hostLoads.push_back (std::move (taken));
    if (hostLoads.size() > kMaxSnapshots) // a host that never lets the message thread run keeps the newest
        hostLoads.erase (hostLoads.begin());
}

// The last step's hash is the history's, or that of the last load not yet handed over. During
// an audition the work is the state as a saved document holds it: the track's own sound.
void UndoHistory::hostLoadBegins()
{
    const std::lock_guard<std::recursive_mutex> guard (parts.bank.editLock());
    const auto h = workHash (hashes());
    if (sameStep (h, hostLoads.empty() ? snapshotHash : hostLoads.back().hash))
        return;
    auto work = takeSnapshot (lastTaken());
    queueHostLoad ({ {}, {}, isAside() ? parts.state.asSaved (std::move (work)) : std::move (work), h, true });
}

void UndoHistory::hostLoadEnded (const HostLoad& load)
{
    const std::lock_guard<std::recursive_mutex> guard (parts.bank.editLock());
    auto snapshot = takeSnapshot (lastTaken());
    queueHostLoad ({ load, { parts.presets.currentPreset(), parts.presets.favouriteOn(), {} }, std::move (snapshot), hashes() });
    loadsWaiting = true;
}

void UndoHistory::catchUp()
{
    if (! loadsWaiting.load() || catchingUp)
        return;
    const juce::ScopedValueSetter<bool> busy (catchingUp, true);
    if (settleAside)
        settleAside();
    takeHostLoads();
}

void UndoHistory::takeHostLoads()
{
    const std::lock_guard<std::recursive_mutex> guard (parts.bank.editLock());
    loadsWaiting = false;
    auto loads = std::exchange (hostLoads, {});
    for (auto& taken : loads)
        taken.work ? takeWork (taken) : takeHostLoad (taken);
}

void UndoHistory::takeWork (TakenLoad& taken)
{
    if (history.empty() || ! sameStep (taken.hash, snapshotHash))
        appendSnapshot (taken.hash, std::move (taken.snapshot));
}

void UndoHistory::takeHostLoad (TakenLoad& taken)
{
    const PresetHeld before { taken.load.before.preset, taken.load.before.favourite, savedEditHash };
    if (taken.load.saved)
        savedEditHash = savedFromOutside (*taken.load.saved, taken.hash);
    taken.after.saved = savedEditHash;
    const bool opening = atOpening() && (! openedDocument || *openedDocument == taken.load.document);
    liveEditHash = taken.hash;
    isModified = differsFromSaved (taken.hash);
    capturePending = false;
    quietSinceMs.reset();
    if (! opening)
        return appendLoad (before, std::move (taken.after), taken.hash, std::move (taken.snapshot));
    openedDocument = taken.load.document;
    history.clear();
    fileChanges.clear();
    appendSnapshot (taken.hash, std::move (taken.snapshot));
}

void UndoHistory::presetMoved (const juce::File& from, const juce::File& to)
{
    const InOrder ordered (*this);
    if (from == juce::File())
        return;
    for (auto& change : fileChanges)
        if (change)
            for (auto* held : { &change->before, &change->after })
                if (held->preset == from)
                    *held = to == juce::File() ? PresetHeld {} : PresetHeld { to, held->favourite, held->saved };
}
} // namespace tarvo
