// The track samples: reading a file onto a track, clearing, placing, the reuse of a
// sample already read, labels and the hand-over to new machine pairs.
#include "project/TrackSamples.h"

#include "machines/MachineRegistry.h"
#include "machines/sample/SampleHandOut.h"
#include "project/SampleReader.h"

#include <utility>

namespace tarvo
{
namespace
{
juce::String trackNumber (int track) { return juce::String (track + 1); }

juce::String lengthText (const SampleData& s)
{
    // 66150 frames at a rate of 44100 give "1.50 s".
    return juce::String ((double) s.frames.size() / s.sampleRate, 2) + " s";
}
} // namespace

// Both machine indices are looked up once here; bankSlotOf and rebuildBankTracks treat a negative
// bank index as no such machine.
TrackSamples::TrackSamples (MachineChoice& m, juce::AudioProcessorValueTreeState& p)
    : machines (m), parameters (p), playerMachine (MachineRegistry::indexOfId ("rm_play")),
      bankMachine (MachineRegistry::indexOfId ("rm_bank"))
{
}

// Called with `lock` released: the mutex is not recursive, so a hook that reads the files back
// through trackFiles() would otherwise lock it twice. An unset hook is skipped, as calling an
// empty std::function throws.
void TrackSamples::announce (const std::function<void()>& hook) const
{
    if (hook)
        hook();
}

SampleRef TrackSamples::alreadyRead (const juce::File& f) const
{
    if (! f.existsAsFile())
        return {};
    // The disk is asked before the lock is taken, so a slow drive does not hold up the other
    // readers.
    const auto size = f.getSize();
    const auto time = f.getLastModificationTime().toMilliseconds();
    const std::lock_guard<std::mutex> guard (lock);
    // A difference in size or modification time alone rejects the match, and loadSample then
    // decodes the file again.
    for (int t = 0; t < kTracks; ++t)
        if (const auto& s = trackSamples[(size_t) t];
            s != nullptr && trackFileList[(size_t) t] == f && s->fileSize == size && s->modificationTime == time)
            return s;
    return {};
}

void TrackSamples::setTrack (int track, const juce::File& f, SampleRef s)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        // The swap leaves the old sample in `s`, whose reference is dropped when the function
        // returns, after the lock is released.
        std::swap (trackSamples[(size_t) track], s);
        trackFileList[(size_t) track] = f;
    }
    // Only after the new sample is stored, so that giveTo hands the rebuilt pair the new one.
    machines.forceRebuild (track);
}

bool TrackSamples::loadSample (int track, const juce::File& f, bool switchToPlayer, juce::String* readError)
{
    if (! isTrack (track))
        return false;
    juce::String error;
    auto s = alreadyRead (f);
    if (s == nullptr)
        s = readSample (f, error);
    if (s == nullptr)
    {
        // Nothing has been stored yet, so the track still holds its earlier sample, if any.
        const bool keeps = sample (track) != nullptr;
        status = error + " (TRACK " + trackNumber (track) + (keeps ? " KEEPS ITS SAMPLE)" : " PLAYS ITS FALLBACK)");
        if (readError != nullptr)
            *readError = error;
        return false;
    }
    // Built before `s` is moved from on the next line.
    const auto loaded = "TRACK " + trackNumber (track) + ": " + f.getFileNameWithoutExtension() + "  " + lengthText (*s);
    setTrack (track, f, std::move (s));
    announce (trackFilesChanged);
    // A track whose requested machine already plays samples keeps that machine.
    if (switchToPlayer && ! readsSample (track))
        machines.select (track, playerMachine);
    status = loaded;
    return true;
}

void TrackSamples::clearSample (int track)
{
    if (! isTrack (track))
        return;
    setTrack (track, {}, {});
    announce (trackFilesChanged);
    status = "TRACK " + trackNumber (track) + ": NO SAMPLE";
}

void TrackSamples::place (int track, const juce::File& f, SampleRef s)
{
    if (! isTrack (track))
        return;
    setTrack (track, f, std::move (s));
    announce (trackFilesChanged);
}

// The kept file with a null sample is what label shows as MISSING; unlike place, this calls no
// hook.
void TrackSamples::markMissing (int track, const juce::File& f)
{
    if (isTrack (track))
        setTrack (track, f, {});
}

juce::File TrackSamples::file (int track) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return isTrack (track) ? trackFileList[(size_t) track] : juce::File();
}

void TrackSamples::repointFile (int track, const juce::File& f)
{
    const std::lock_guard<std::mutex> guard (lock);
    if (isTrack (track))
        trackFileList[(size_t) track] = f;
}

SampleRef TrackSamples::sample (int track) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return isTrack (track) ? trackSamples[(size_t) track] : SampleRef();
}

std::pair<juce::File, SampleRef> TrackSamples::fileAndSample (int track) const
{
    const std::lock_guard<std::mutex> guard (lock);
    if (! isTrack (track))
        return {};
    return { trackFileList[(size_t) track], trackSamples[(size_t) track] };
}

// An empty file with no sample gives false here, whereas bankSlotHolds accepts that pair.
bool TrackSamples::holdsLoaded (int track, const juce::File& f) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return isTrack (track) && trackFileList[(size_t) track] == f && trackSamples[(size_t) track] != nullptr;
}

bool TrackSamples::readsSample (int track) const
{
    return isTrack (track) && MachineRegistry::playsSample (machines.requested (track));
}

std::array<juce::File, TrackSamples::kTracks> TrackSamples::trackFiles() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return trackFileList;
}

// An empty slot gives null; the track's own sample is not used in its place.
SampleRef TrackSamples::shownSample (int track) const
{
    if (const int slot = bankSlotOf (track); slot >= 0)
        return bankSample (slot);
    return sample (track);
}

juce::String TrackSamples::label (int track) const
{
    if (! readsSample (track))
        return {};
    const int slot = bankSlotOf (track);
    const auto s = slot >= 0 ? bankSample (slot) : sample (track);
    const bool hasFile = (slot >= 0 ? bankFile (slot) : file (track)) != juce::File();
    // Slot 0 reads "01 ", and a track's own sample gets no prefix.
    const juce::String prefix = slot >= 0 ? juce::String (slot + 1).paddedLeft ('0', 2) + " " : juce::String();
    if (s != nullptr)
        return prefix + s->name;
    return prefix + (hasFile ? "MISSING" : (slot >= 0 ? "EMPTY" : "NO SAMPLE"));
}

void TrackSamples::giveTo (int track, MachinePair& pair)
{
    SampleRef trackSample;
    if (isTrack (track))
    {
        const std::lock_guard<std::mutex> guard (lock);
        trackSample = trackSamples[(size_t) track];
    }
    RmBase::Bank bank;
    {
        const std::lock_guard<std::mutex> guard (lock);
        bank = bankSamples;
    }
    // The hand-out works on copies, with the lock released, so a slot replaced meanwhile does not
    // change what this pair gets.
    for (int k = 0; k < 2; ++k)
        if (auto* machine = pair.get (k))
            handOutSamples (*machine, trackSample, bank);
}
} // namespace tarvo
