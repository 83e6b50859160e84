#include "project/UndoHistory.h"

#include "editing/SongDocument.h"
#include "machines/ParamIds.h"
#include "project/SnapshotOutlines.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

namespace tarvo
{
namespace
{
// Folds whole values, FNV-1a style.
struct EditHasher
{
    std::uint64_t h = 0x14650fb0739d0383ull;

    void add (std::uint64_t v) { h = (h ^ v) * 0x100000001b3ull; }
    void add (int v) { add ((std::uint64_t) (std::uint32_t) v); }
    void add (float v)
    {
        std::uint32_t bits = 0;
        std::memcpy (&bits, &v, sizeof bits);
        add ((std::uint64_t) bits);
    }
    void add (const juce::String& s) { add ((std::uint64_t) s.hashCode64()); }
    // Four letters that separate the sections.
    void tag (const char (&t)[5]) { add ((std::uint64_t) juce::ByteOrder::littleEndianInt (t)); }

    void add (const seq::Step& s)
    {
        for (const int v : { (int) s.trig, (int) s.micro, (int) s.probability, (int) s.slide, (int) s.lockCount })
            add (v);
        add (s.velocity);
        for (int i = 0; i < std::min ((int) s.lockCount, seq::kStepLocks); ++i)
        {
            add ((int) s.locks[i].param);
            add (s.locks[i].value);
        }
        if (s.mute != 0 || s.accent != 0 || s.ratchet != 1 || s.condition != 0)
            for (const int v : { (int) s.mute, (int) s.accent, (int) s.ratchet, (int) s.condition })
                add (v);
    }

    void add (const seq::Track& t, int steps)
    {
        for (const int v : { (int) t.length, (int) t.speed, (int) t.direction })
            add (v);
        for (int i = 0; i < steps; ++i)
            add (t.steps[i]);
        add ((std::uint64_t) t.patternLocks.mask);
        for (int target = 0; target < seq::kLockTargets; ++target)
            if (t.patternLocks.has (target))
                add (t.patternLocks.values[target]);
    }

    void add (const seq::Song& song)
    {
        if (SongDocument::isEmpty (song))
            return;
        add ((int) song.count);
        for (int i = 0; i < std::clamp ((int) song.count, 1, seq::kSongRows); ++i)
        {
            const auto& r = song.rows[i];
            for (const int v : { (int) r.pattern, (int) r.repetitions, (int) r.target, (int) r.offset, (int) r.length,
                                 (int) r.tempo, (int) r.mutes })
                add (v);
        }
    }
};

// A chain walks while one of its entries is current, stopped or playing: its walk
// changes what plays, not the choice, which is the entry it began with. A chain
// whose entries no longer play (another pattern was restored) stands for no choice.
bool chainWalks (const PatternBank& bank)
{
    const std::lock_guard<std::recursive_mutex> guard (bank.editLock());
    const auto chain = bank.chain();
    return chain.size() >= 2 && std::find (chain.begin(), chain.end(), bank.currentIndex()) != chain.end();
}
} // namespace

UndoHistory::UndoHistory (Parts p) : parts (p)
{
    const auto& params = parts.processor.getParameters();
    for (int i = 0; i < params.size(); ++i)
        if (const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (params[i]); ranged != nullptr && ranged->paramID == ParamIds::seqOn)
            runStateIndex = i;
}

UndoHistory::TrackSound UndoHistory::soundOf (int track, const std::vector<juce::String>& ids) const
{
    TrackSound sound { track, {}, parts.samples.file (track) };
    const auto& params = parts.processor.getParameters();
    for (int i = 0; i < params.size(); ++i)
        if (const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (params[i]);
            ranged != nullptr && std::find (ids.begin(), ids.end(), ranged->paramID) != ids.end())
            sound.values.emplace_back (i, params[i]->getValue());
    return sound;
}

UndoHistory::EditHash UndoHistory::hashes (const TrackSound* instead) const
{
    const std::lock_guard<std::recursive_mutex> guard (parts.bank.editLock());
    EditHasher hasher;
    hasher.tag ("PARM");
    const auto& params = parts.processor.getParameters();
    size_t next = 0; // the sound's values are in parameter order
    for (int i = 0; i < params.size(); ++i)
    {
        if (i == runStateIndex)
            continue;
        if (instead != nullptr && next < instead->values.size() && instead->values[next].first == i)
            hasher.add (instead->values[next++].second);
        else
            hasher.add (params[i]->getValue());
    }

    hasher.tag ("PATT");
    const int chosen = chosenPattern();
    hasher.add (chosen);
    for (const auto& track : parts.bank.pattern (chosen).tracks)
        hasher.add (track, track.playedLength());
    // Every pattern, its content hashed again only after an edit counted on it.
    for (int p = 0; p < PatternBank::kPatterns; ++p)
        hasher.add (patternHash (p));

    hasher.tag ("SONG");
    hasher.add (parts.song.song());

    // The switches a step reads back from the mapping (what it keeps as it is, the
    // pattern mode and the instance link, is no edit).
    hasher.tag ("SWCH");
    for (const bool on : { parts.live.locksOn.load(), parts.live.lfoOn.load(), parts.live.fxOn.load(), parts.links.abletonLinkOn() })
        hasher.add ((int) on);
    hasher.add ((int) parts.presets.reloadPart());

    hasher.tag ("SMPL");
    for (int t = 0; t < Kit::kTracks; ++t)
        if (const auto file = instead != nullptr && instead->track == t ? instead->sample : parts.samples.file (t);
            file != juce::File())
        {
            hasher.add (t);
            hasher.add (file.getFullPathName());
        }

    hasher.tag ("BANK");
    const auto bankFiles = parts.samples.bankFiles();
    for (size_t s = 0; s < bankFiles.size(); ++s)
        if (bankFiles[s] != juce::File())
        {
            hasher.add ((int) s);
            hasher.add (bankFiles[s].getFullPathName());
        }

    // Last, the MIDI set-up that "MidiLearn.xml" holds.
    const auto core = hasher.h;
    hasher.tag ("PADS");
    for (int t = 0; t < Kit::kTracks; ++t)
    {
        hasher.add (parts.kit.noteOfSlot (t));
        hasher.add (parts.midiLearn.padKey (t));
    }
    for (const auto& cc : parts.midi.knobCc)
        hasher.add (cc.load());
    for (const int v : { parts.midi.padBase.load(), parts.midi.reloadNote.load(), parts.midiLearn.reloadKey.load() })
        hasher.add (v);
    return { hasher.h, core };
}

bool UndoHistory::setupFromFile() const
{
    return parts.midiLearn.globalFileGoverns();
}

bool UndoHistory::sameStep (const EditHash& a, const EditHash& b) const
{
    if (a.whole == b.whole)
        return true;
    return a.core && b.core && *a.core == *b.core && setupFromFile();
}

std::optional<UndoHistory::EditHash> UndoHistory::savedFromOutside (std::optional<std::uint64_t> hash, const EditHash& now)
{
    if (! hash)
        return std::nullopt;
    return *hash == now.whole ? now : EditHash { *hash, {} };
}

int UndoHistory::chosenPattern() const
{
    const std::lock_guard<std::recursive_mutex> guard (parts.bank.editLock());
    return chainWalks (parts.bank) ? parts.bank.chain().front() : parts.bank.currentIndex();
}

std::uint64_t UndoHistory::patternHash (int p) const
{
    auto& cached = patternHashes[(size_t) p];
    if (! cached.known || cached.revision != parts.bank.revision (p))
    {
        EditHasher hasher;
        for (const auto& track : parts.bank.pattern (p).tracks)
            hasher.add (track, seq::kMaxSteps);
        cached = { true, parts.bank.revision (p), hasher.h };
    }
    return cached.hash;
}

void UndoHistory::start()
{
    liveEditHash = hashes();
    savedEditHash = liveEditHash;
    captureSnapshot();
}

void UndoHistory::restart()
{
    const std::lock_guard<std::recursive_mutex> guard (parts.bank.editLock());
    hostLoads.clear();
    loadsWaiting = false;
    history.clear();
    fileChanges.clear();
    cursor = 0;
    openedDocument.reset();
    capturePending = false;
    quietSinceMs.reset();
    start();
}

void UndoHistory::markSaved()
{
    const InOrder ordered (*this);
    liveEditHash = hashes();
    savedEditHash = workHash (liveEditHash);
    isModified = false;
}

UndoHistory::EditHash UndoHistory::workHash (const EditHash& live) const
{
    const auto* own = isAside() && asideSound ? asideSound() : nullptr;
    return own != nullptr ? hashes (own) : live;
}

void UndoHistory::setSavedHash (std::optional<std::uint64_t> hash)
{
    const InOrder ordered (*this);
    const auto work = workHash (hashes());
    savedEditHash = savedFromOutside (hash, work);
    isModified = differsFromSaved (work);
}

void UndoHistory::markPartLoaded()
{
    const InOrder ordered (*this);
    liveEditHash = hashes();
    isModified = true;
}

// Clean is read from the state as it is: an edit the tick has not seen yet makes it modified.
// A change over modified work waits for its capture as any edit does.
void UndoHistory::keepCleanAcross (const std::function<void()>& change)
{
    const InOrder ordered (*this);
    const bool wasClean = ! isModified && ! differsFromSaved (hashes());
    change();
    const auto h = hashes();
    if (wasClean)
    {
        savedEditHash = snapshotHash = h;
        capturePending = false;
    }
    else if (! sameStep (h, snapshotHash))
    {
        capturePending = true;
        quietSinceMs.reset();
    }
    isModified = differsFromSaved (h);
    liveEditHash = h;
}

void UndoHistory::setAside (std::function<void (AsideEnd)> end, std::function<const TrackSound*()> ownSound)
{
    captureSnapshot();
    ++asides;
    asideEnd = std::move (end);
    asideSound = std::move (ownSound);
}

void UndoHistory::endAside (bool kept)
{
    asides = std::max (0, asides - 1);
    if (isAside())
        return;
    asideEnd = nullptr;
    asideSound = nullptr;
    liveEditHash = hashes();
    isModified = differsFromSaved (liveEditHash);
    if (kept)
        return captureSnapshot();
    capturePending = ! sameStep (liveEditHash, snapshotHash);
    quietSinceMs.reset();
}

void UndoHistory::closeAside (AsideEnd how)
{
    const InOrder ordered (*this);
    if (! isAside())
        return;
    if (const auto end = std::exchange (asideEnd, nullptr))
        end (how);
    asides = 0; // an owner that did not end it is not waited for
    captureSnapshot();
}

void UndoHistory::captureSnapshot()
{
    const InOrder ordered (*this);
    if (isAside())
        return;
    const auto h = hashes();
    if (! history.empty() && sameStep (h, snapshotHash))
        return;
    appendSnapshot (h);
}

StateSnapshot UndoHistory::takeSnapshot (const StateSnapshot* previous)
{
    const std::lock_guard<std::recursive_mutex> guard (parts.bank.editLock());
    auto snapshot = parts.state.snapshot (previous);
    snapshot.current = chosenPattern();
    return snapshot;
}

// Under the state lock: a host's load on its own thread takes its snapshot after the last one.
void UndoHistory::appendSnapshot (const EditHash& h, std::optional<StateSnapshot> taken)
{
    const std::lock_guard<std::recursive_mutex> guard (parts.bank.editLock());
    if (! history.empty())
    {
        history.resize ((size_t) cursor + 1); // the redo tail goes
        fileChanges.resize (history.size());
    }
    history.push_back (taken ? std::move (*taken) : takeSnapshot (history.empty() ? nullptr : &history.back()));
    fileChanges.emplace_back();
    if (history.size() > kMaxSnapshots)
    {
        const auto dropped = (std::ptrdiff_t) (history.size() - kMaxSnapshots);
        history.erase (history.begin(), history.begin() + dropped);
        fileChanges.erase (fileChanges.begin(), fileChanges.begin() + dropped);
    }
    cursor = (int) history.size() - 1;
    snapshotHash = h;
}

void UndoHistory::tick (std::uint32_t nowMs)
{
    const InOrder ordered (*this);
    const auto h = hashes();
    if (h.whole != liveEditHash.whole)
    {
        liveEditHash = h;
        isModified = differsFromSaved (workHash (h));
        capturePending = true;
        quietSinceMs = nowMs;
        return;
    }
    if (! capturePending)
        return;
    if (! quietSinceMs)
        quietSinceMs = nowMs;
    if (nowMs - *quietSinceMs >= (gestures > 0 ? kLostReleaseMs : kQuietMs))
    {
        capturePending = false;
        captureSnapshot();
    }
}

void UndoHistory::gestureBegins() { ++gestures; }

void UndoHistory::gestureEnds()
{
    gestures = std::max (0, gestures - 1);
    if (gestures == 0)
        quietSinceMs.reset(); // counted from the next tick
}

size_t UndoHistory::heldBytes() const
{
    std::set<const void*> counted;
    size_t bytes = 0;
    for (const auto& s : history)
        bytes += s.bytesHeld (counted);
    return bytes;
}

// An audition is put back, the host's loads reach the history, then a change not yet
// captured becomes the last step: undo takes back exactly it, and a redo after it finds
// the redo tail dropped.
void UndoHistory::captureChange()
{
    closeAside (AsideEnd::putBack);
    captureSnapshot();
}

// Steps that change nothing are crossed: a step made while the global MIDI-learn file
// did not govern the set-up it changed puts nothing back once the file governs.
bool UndoHistory::undo() { return step (true); }

bool UndoHistory::redo() { return step (false); }

bool UndoHistory::step (bool back)
{
    const InOrder ordered (*this, true);
    captureChange();
    while (back ? cursor > 0 : cursor + 1 < (int) history.size())
        if (cross (back))
            return true;
    return false;
}

// A change not yet a step: a host's load not yet taken, or the work differing from the step.
bool UndoHistory::canUndo() const
{
    return cursor > 0 || loadsWaiting.load() || ! sameStep (workHash (hashes()), snapshotHash);
}

bool UndoHistory::canRedo() const { return cursor + 1 < (int) history.size(); }

UndoHistory::InOrder::InOrder (UndoHistory& owner, bool restores)
{
    if (owner.stateAwaited)
        owner.stateAwaited();
    if (restores)
        pause.emplace (owner.parts.worker);
    lock = std::unique_lock<std::recursive_mutex> (owner.parts.state.lock());
    owner.catchUp();
}

// Crossing a load's step brings back the preset held on the other side; the side left
// keeps the preset as it is now (saved or renamed since).
bool UndoHistory::cross (bool back)
{
    const auto from = (size_t) cursor;
    cursor += back ? -1 : 1;
    const auto to = (size_t) cursor;
    auto& change = fileChanges[back ? from : to];
    if (change)
        (back ? change->after : change->before) = presetHeld();
    const auto before = hashes();
    restoreSnapshot (history[to], change ? (back ? &change->before : &change->after) : nullptr);
    return change || history[from].current != history[to].current || ! sameStep (before, liveEditHash)
           || ! sameOutline (*history[from].outline, *history[to].outline, setupFromFile());
}

// The run state, the pattern mode, the song mode, the instance-link switch and (unless the
// global MIDI-learn file governs) the learned links stay as they are; the current preset too,
// unless `held` brings one back (none, and modified, when its file is gone).
void UndoHistory::restoreSnapshot (const StateSnapshot& snapshot, const PresetHeld* held)
{
    const PresetHeld gone; // a preset whose file went meanwhile, out of the instrument too: no file holds the work
    if (held != nullptr && held->preset != juce::File() && ! held->preset.existsAsFile())
        held = &gone;
    const auto patternMode = parts.bank.mode();
    const bool songMode = parts.song.songMode();
    const bool linked = parts.links.instanceLinkOn();
    const auto links = parts.midiLearn.table();

    // The step is restored under the song mode in force, so a playing song goes on
    // choosing what plays. While a chain walks, the entry that plays stays when the
    // step chose the same chain: the walk is no step. A step that chose another
    // pattern brings it back.
    StateSnapshot step = snapshot;
    step.songMode = songMode;
    if (chainWalks (parts.bank) && snapshot.current == chosenPattern())
        step.current = StateSnapshot::kCurrentKept;
    // Put back under the restore's lock: a host's save never sees the step's switches.
    parts.state.restore (step, [&] {
        if (! parts.midiLearn.globalFileGoverns())
            parts.midiLearn.putTable (links);
        parts.bank.restoreMode (patternMode);
        parts.links.restoreInstanceLink (linked);
        if (held != nullptr)
        {
            parts.presets.setCurrentPreset (held->preset);
            parts.presets.setFavourite (held->favourite);
        }
        parts.state.writeMapping();
    });

    if (held != nullptr)
        savedEditHash = held->saved;
    liveEditHash = hashes();
    {
        const std::lock_guard<std::recursive_mutex> guard (parts.bank.editLock());
        snapshotHash = liveEditHash;
    }
    isModified = differsFromSaved (liveEditHash);
    capturePending = false;
}
} // namespace tarvo
