#include "project/UndoHistory.h"

namespace tarvo
{
namespace
{
// FNV-1a, 64 bits.
struct EditHasher
{
    std::uint64_t h = 14695981039346656037ull;

    void bytes (const void* data, size_t size)
    {
        const auto* p = static_cast<const unsigned char*> (data);
        for (size_t i = 0; i < size; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    }

    void add (int v) { bytes (&v, sizeof v); }
    void add (float v) { bytes (&v, sizeof v); }
    void add (const juce::String& s) { bytes (s.toRawUTF8(), s.getNumBytesAsUTF8()); }

    void add (const seq::Step& s)
    {
        for (const int v : { (int) s.trig, (int) s.micro, (int) s.probability, (int) s.slide, (int) s.mute,
                             (int) s.accent, (int) s.ratchet, (int) s.condition, (int) s.lockCount })
            add (v);
        add (s.velocity);
        for (int i = 0; i < s.lockCount && i < seq::kStepLocks; ++i)
        {
            add ((int) s.locks[i].param);
            add (s.locks[i].value);
        }
    }

    void add (const seq::Track& t)
    {
        add ((int) t.length);
        add ((int) t.speed);
        add ((int) t.direction);
        for (const auto& step : t.steps)
            add (step);
        bytes (&t.patternLocks.mask, sizeof t.patternLocks.mask);
        for (const float v : t.patternLocks.values)
            add (v);
    }
};
} // namespace

UndoHistory::UndoHistory (Parts p) : parts (p) {}

std::uint64_t UndoHistory::editHash() const
{
    EditHasher hasher;
    for (const auto* param : parts.processor.getParameters())
        hasher.add (param->getValue());
    for (const auto& track : parts.bank.pattern (parts.bank.currentIndex()).tracks)
        hasher.add (track);
    for (int t = 0; t < Kit::kTracks; ++t)
    {
        hasher.add (parts.kit.noteOfSlot (t));
        hasher.add (parts.midiLearn.padKey (t));
        hasher.add (parts.samples.file (t).getFullPathName());
    }
    for (const auto& cc : parts.midi.knobCc)
        hasher.add (cc.load());
    return hasher.h;
}

void UndoHistory::start()
{
    liveEditHash = savedEditHash = editHash();
    captureSnapshot();
}

void UndoHistory::captureSnapshot()
{
    const auto h = editHash();
    if (! history.empty() && h == snapshotHash)
        return;
    if (! history.empty())
        history.resize ((size_t) cursor + 1);
    juce::MemoryBlock snapshot;
    parts.state.save (snapshot);
    history.push_back (std::move (snapshot));
    if (history.size() > kMaxSnapshots)
        history.erase (history.begin(), history.end() - (std::ptrdiff_t) kMaxSnapshots);
    cursor = (int) history.size() - 1;
    snapshotHash = h;
}

void UndoHistory::tick()
{
    const auto h = editHash();
    if (h != liveEditHash)
    {
        liveEditHash = h;
        isModified = h != savedEditHash;
        stableTicks = 0;
        return;
    }
    if (stableTicks < 0)
        return;
    if (stableTicks++ >= kQuietTicks - 1)
    {
        stableTicks = -1;
        captureSnapshot();
    }
}

void UndoHistory::keepCleanAcross (const std::function<void()>& change)
{
    const bool wasClean = ! isModified && liveEditHash == savedEditHash;
    change();
    const auto h = editHash();
    if (wasClean)
    {
        savedEditHash = snapshotHash = h;
        stableTicks = -1;
    }
    isModified = h != savedEditHash;
    liveEditHash = h;
}
} // namespace tarvo
