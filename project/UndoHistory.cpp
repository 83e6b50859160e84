#include "project/UndoHistory.h"

#include "editing/SongDocument.h"
#include "machines/ParamIds.h"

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
} // namespace

UndoHistory::UndoHistory (Parts p) : parts (p)
{
    const auto& params = parts.processor.getParameters();
    for (int i = 0; i < params.size(); ++i)
        if (const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (params[i]); ranged != nullptr && ranged->paramID == ParamIds::seqOn)
            runStateIndex = i;
}

std::uint64_t UndoHistory::editHash() const
{
    const std::lock_guard<std::recursive_mutex> guard (parts.bank.editLock());
    EditHasher hasher;
    hasher.tag ("PARM");
    const auto& params = parts.processor.getParameters();
    for (int i = 0; i < params.size(); ++i)
        if (i != runStateIndex)
            hasher.add (params[i]->getValue());

    hasher.tag ("PATT");
    hasher.add (parts.bank.currentIndex());
    for (const auto& track : parts.bank.current().tracks)
        hasher.add (track, track.playedLength());
    // Every pattern, its content hashed again only after an edit counted on it.
    for (int p = 0; p < PatternBank::kPatterns; ++p)
        hasher.add (patternHash (p));

    hasher.tag ("SONG");
    hasher.add (parts.song.song());

    hasher.tag ("PADS");
    for (int t = 0; t < Kit::kTracks; ++t)
    {
        hasher.add (parts.kit.noteOfSlot (t));
        hasher.add (parts.midiLearn.padKey (t));
    }
    for (const auto& cc : parts.midi.knobCc)
        hasher.add (cc.load());

    hasher.tag ("SMPL");
    for (int t = 0; t < Kit::kTracks; ++t)
        if (const auto file = parts.samples.file (t); file != juce::File())
        {
            hasher.add (t);
            hasher.add (file.getFullPathName());
        }
    return hasher.h;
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
    liveEditHash = editHash();
    savedEditHash = liveEditHash;
    captureSnapshot();
}

void UndoHistory::markSaved()
{
    liveEditHash = editHash();
    isModified = false;
    savedOverPreview.reset();
    savedEditHash = liveEditHash;
    if (isAside())
    {
        savedOverPreview = liveEditHash;
        savedEditHash.reset();
    }
}

void UndoHistory::markPartLoaded()
{
    liveEditHash = editHash();
    isModified = true;
}

void UndoHistory::keepCleanAcross (const std::function<void()>& change)
{
    const bool wasClean = ! isModified && ! differsFromSaved (liveEditHash);
    change();
    const auto h = editHash();
    if (wasClean)
    {
        savedEditHash = snapshotHash = h;
        capturePending = false;
    }
    isModified = differsFromSaved (h);
    liveEditHash = h;
}

void UndoHistory::setAside (std::function<void (AsideEnd)> end)
{
    captureSnapshot();
    ++asides;
    asideEnd = std::move (end);
}

void UndoHistory::endAside (bool kept)
{
    asides = std::max (0, asides - 1);
    if (isAside())
        return;
    asideEnd = nullptr;
    savedOverPreview.reset();
    const bool backToSaved = std::exchange (putBackToSaved, false);
    if (kept)
    {
        // A save made meanwhile holds the track's own sound, not the patch kept.
        if (! savedEditHash)
            isModified = true;
        return captureSnapshot();
    }
    liveEditHash = editHash();
    if (backToSaved)
        savedEditHash = liveEditHash;
    isModified = differsFromSaved (liveEditHash);
    capturePending = liveEditHash != snapshotHash;
    quietSinceMs.reset();
}

void UndoHistory::putBackStarts()
{
    putBackToSaved = savedOverPreview && editHash() == *savedOverPreview;
}

void UndoHistory::closeAside (AsideEnd how)
{
    if (! isAside())
        return;
    if (const auto end = std::exchange (asideEnd, nullptr))
        end (how);
    asides = 0; // an owner that did not end it is not waited for
    captureSnapshot();
}

void UndoHistory::captureSnapshot()
{
    if (isAside())
        return;
    const auto h = editHash();
    if (! history.empty() && h == snapshotHash)
        return;
    if (! history.empty())
        history.resize ((size_t) cursor + 1); // the redo tail goes
    auto snapshot = parts.state.snapshot (history.empty() ? nullptr : &history.back());
    history.push_back (std::move (snapshot));
    if (history.size() > kMaxSnapshots)
        history.erase (history.begin(), history.end() - (std::ptrdiff_t) kMaxSnapshots);
    cursor = (int) history.size() - 1;
    snapshotHash = h;
}

void UndoHistory::tick (std::uint32_t nowMs)
{
    const auto h = editHash();
    if (h != liveEditHash)
    {
        liveEditHash = h;
        isModified = differsFromSaved (h);
        capturePending = true;
        quietSinceMs = nowMs;
        return;
    }
    if (! capturePending)
        return;
    if (! quietSinceMs)
        quietSinceMs = nowMs;
    if (nowMs - *quietSinceMs >= kQuietMs)
    {
        capturePending = false;
        captureSnapshot();
    }
}

size_t UndoHistory::heldBytes() const
{
    std::set<const void*> counted;
    size_t bytes = 0;
    for (const auto& s : history)
        bytes += s.bytesHeld (counted);
    return bytes;
}

bool UndoHistory::undo()
{
    closeAside (AsideEnd::putBack);
    if (cursor <= 0)
        return false;
    restoreSnapshot (history[(size_t) --cursor]);
    return true;
}

bool UndoHistory::redo()
{
    closeAside (AsideEnd::putBack);
    if (cursor + 1 >= (int) history.size())
        return false;
    restoreSnapshot (history[(size_t) ++cursor]);
    return true;
}

// The run state, the pattern mode, the song mode, the instance-link switch, the current
// preset and (unless the global MIDI-learn file governs) the learned links stay as they are.
void UndoHistory::restoreSnapshot (const StateSnapshot& snapshot)
{
    const auto patternMode = parts.bank.mode();
    const bool songMode = parts.song.songMode();
    const bool linked = parts.links.instanceLinkOn();
    const auto links = parts.midiLearn.table();

    // Put back under the restore's lock: a host's save never sees the step's switches.
    parts.state.restore (snapshot, [&] {
        if (! parts.midiLearn.globalFileGoverns())
            parts.midiLearn.putTable (links);
        parts.bank.restoreMode (patternMode);
        parts.links.restoreInstanceLink (linked);
        parts.song.setSongMode (songMode);
        parts.state.writeMapping();
    });

    liveEditHash = snapshotHash = editHash();
    isModified = differsFromSaved (liveEditHash);
    capturePending = false;
}
} // namespace tarvo
