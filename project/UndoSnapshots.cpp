// The whole-state edit hash and the undo snapshots, in their minimal form:
// the hash covers the parameters, the current pattern, the pad notes and keys,
// the knob controllers and the sample files.
#include "engine/PluginProcessor.h"

#include <cstring>

namespace
{
constexpr size_t kMaxSnapshots = 64;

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
    // Only the text's bytes go in, with no terminator or length, so an empty string leaves the
    // hash as it is.
    void add (const juce::String& s) { bytes (s.toRawUTF8(), s.getNumBytesAsUTF8()); }

    void add (const tarvo::seq::Step& s)
    {
        for (const int v : { (int) s.trig, (int) s.micro, (int) s.probability, (int) s.slide, (int) s.mute,
                             (int) s.accent, (int) s.ratchet, (int) s.condition, (int) s.lockCount })
            add (v);
        add (s.velocity);
        // lockCount went in above, so a changed count shows; the values in slots past it never
        // reach the hash, and kStepLocks bounds the read.
        for (int i = 0; i < s.lockCount && i < tarvo::seq::kStepLocks; ++i)
        {
            add ((int) s.locks[i].param);
            add (s.locks[i].value);
        }
    }

    void add (const tarvo::seq::Track& t)
    {
        add ((int) t.length);
        add ((int) t.speed);
        add ((int) t.direction);
        for (const auto& step : t.steps)
            add (step);
        // Unlike a step's locks, the values below go in whatever the mask holds.
        bytes (&t.verrous.mask, sizeof t.verrous.mask);
        for (const float v : t.verrous.values)
            add (v);
    }
};
} // namespace

std::uint64_t TarvoAudioProcessor::editHash() const
{
    EditHasher hasher;
    for (const auto* param : getParameters())
        hasher.add (param->getValue());
    for (const auto& track : patterns[(size_t) currentPattern].tracks)
        hasher.add (track);
    for (int t = 0; t < kTracks; ++t)
    {
        hasher.add (kit.noteOfSlot (t));
        hasher.add (padKeys[(size_t) t]);
        hasher.add (trackSampleFiles[(size_t) t].getFullPathName());
    }
    for (const auto& cc : knobCc)
        hasher.add (cc.load());
    return hasher.h;
}

void TarvoAudioProcessor::captureSnapshot()
{
    const auto h = editHash();
    // snapshotHash means nothing until a first step is stored, so an empty history always takes
    // one.
    if (! undoHistory.empty() && h == snapshotHash)
        return;
    // Steps after the cursor are dropped before the new one goes on: with 5 steps and the cursor
    // at 2, 3 stay and the new one lands at index 3.
    if (! undoHistory.empty())
        undoHistory.resize ((size_t) undoCursor + 1);
    juce::MemoryBlock snapshot;
    getStateInformation (snapshot);
    undoHistory.push_back (std::move (snapshot));
    // Drops from the front, so the newest 64 stay: at 65 steps, only the oldest goes. The cursor
    // is set after this, as the indices shift.
    if (undoHistory.size() > kMaxSnapshots)
        undoHistory.erase (undoHistory.begin(), undoHistory.end() - (std::ptrdiff_t) kMaxSnapshots);
    undoCursor = (int) undoHistory.size() - 1;
    snapshotHash = h;
}
