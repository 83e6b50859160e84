/*
 * Carries sample file paths between the state tree and the loaded track and bank samples, in both
 * directions. Writing stores a full path for a file and adds a relative one where it lies inside
 * the sample folder. Reading turns each stored pair back into a file, compares it with what the
 * track or slot holds and loads only on a difference. Each public read takes the state lock, then
 * passes one Reading through all its lookups, so tracks and bank can share a single folder walk,
 * which finish counts at the end.
 */
#include "project/SampleDocument.h"

#include "project/SamplePaths.h"
#include "project/SampleReader.h"

namespace tarvo
{
namespace
{
const juce::Identifier kSamples ("samples");
const juce::Identifier kBank ("bank");

// Indices are zero-based here: track 1 is stored as "file0" and "rel0", while the report in
// readSamplesWith counts from 1.
juce::Identifier fileKey (int i) { return "file" + juce::String (i); }
juce::Identifier relKey (int i) { return "rel" + juce::String (i); }

void writeRelative (juce::ValueTree& element, int i, const juce::File& file, const juce::File& folder)
{
    // An entry whose file is not in the folder must lose its old relative path, or
    // resolveStoredSample could fall back on it and bring back another sample than the full path
    // names.
    if (const auto rel = pathInsideFolder (file, folder); file != juce::File() && rel.isNotEmpty())
        element.setProperty (relKey (i), rel, nullptr);
    else
        element.removeProperty (relKey (i), nullptr);
}

} // namespace

void writeSamplesElement (juce::ValueTree root, juce::ValueTree existing,
                          const std::array<juce::File, TrackSamples::kTracks>& files, const juce::File& sampleFolder)
{
    auto element = existing.isValid() ? existing : root.getOrCreateChildWithName (kSamples, nullptr);
    for (int i = 0; i < TrackSamples::kTracks; ++i)
    {
        const auto& f = files[(size_t) i];
        // An empty track still gets its property, with an empty text, which overwrites the former
        // path and makes readSamplesWith clear the track.
        element.setProperty (fileKey (i), f == juce::File() ? juce::String() : f.getFullPathName(), nullptr);
        writeRelative (element, i, f, sampleFolder);
    }
}

int retargetSamplesElement (juce::ValueTree root, const std::map<juce::String, juce::File>& moved,
                            const juce::File& sampleFolder)
{
    auto element = root.getChildWithName (kSamples);
    int changed = 0;
    // Matching is on the stored text as it stands. An absent element ends the loop before its
    // first pass, so 0 is returned and nothing is created.
    for (int i = 0; element.isValid() && i < TrackSamples::kTracks; ++i)
        if (const auto found = moved.find (element.getProperty (fileKey (i)).toString()); found != moved.end())
        {
            element.setProperty (fileKey (i), found->second.getFullPathName(), nullptr);
            writeRelative (element, i, found->second, sampleFolder);
            ++changed;
        }
    return changed;
}

void writeBankElement (juce::ValueTree root, juce::ValueTree existing,
                       const std::array<juce::File, TrackSamples::kBankSlots>& files, const juce::File& sampleFolder)
{
    const bool any = std::any_of (files.begin(), files.end(), [] (const juce::File& f) { return f != juce::File(); });
    if (! any)
    {
        if (existing.isValid())
            root.removeChild (existing, nullptr);
        return;
    }
    auto element = existing.isValid() ? existing : root.getOrCreateChildWithName (kBank, nullptr);
    // The loop below writes only filled slots, so the entries of slots emptied since the last
    // write have to go first.
    element.removeAllProperties (nullptr);
    for (int i = 0; i < TrackSamples::kBankSlots; ++i)
        if (const auto& f = files[(size_t) i]; f != juce::File())
        {
            element.setProperty (fileKey (i), f.getFullPathName(), nullptr);
            writeRelative (element, i, f, sampleFolder);
        }
}

std::vector<StoredSamplePath> readStoredPaths (const juce::ValueTree& element, int count)
{
    std::vector<StoredSamplePath> paths ((size_t) count);
    // A missing property or an invalid element yields an empty text, so the result has `count`
    // entries either way.
    for (int i = 0; i < count; ++i)
        paths[(size_t) i] = { element.getProperty (fileKey (i)).toString(), element.getProperty (relKey (i)).toString() };
    return paths;
}

SampleDocument::SampleDocument (juce::AudioProcessorValueTreeState& p, std::recursive_mutex& l, TrackSamples& s,
                                std::function<juce::File()> folder)
    : parameters (p), stateLock (l), samples (s), sampleFolder (std::move (folder))
{
}

juce::ValueTree SampleDocument::element (const juce::Identifier& type) const
{
    return childNamed ? childNamed (type) : parameters.state.getChildWithName (type);
}

void SampleDocument::writeSamples()
{
    const std::lock_guard<std::recursive_mutex> guard (stateLock);
    writeSamplesElement (parameters.state, element (kSamples), samples.trackFiles(), sampleFolder());
}

void SampleDocument::writeBank()
{
    const std::lock_guard<std::recursive_mutex> guard (stateLock);
    writeBankElement (parameters.state, element (kBank), samples.bankFiles(), sampleFolder());
}

juce::File SampleDocument::target (Reading& reading, const StoredSamplePath& stored, const juce::File& held,
                                   bool heldMissing, bool& byName)
{
    byName = false;
    if (stored.isEmpty())
        return {};
    const auto& folder = reading.search.folder();
    // A file held without its sample is first resolved with no search. If that gives the same
    // file, the lookup by name is skipped, and with it a possible walk of the whole folder; a
    // different answer falls through to the full resolution.
    if (reading.keepKnownMissing && heldMissing)
        if (const auto direct = resolveStoredSample (stored.file, stored.rel, folder, nullptr, byName); direct == held)
            return direct; // still missing, or back where it was
    return resolveStoredSample (stored.file, stored.rel, folder, &reading.search, byName);
}

UnreadSamples SampleDocument::readSamples()
{
    const std::lock_guard<std::recursive_mutex> guard (stateLock);
    Reading reading { SampleFolderSearch (sampleFolder()) };
    auto unread = readSamplesWith (reading);
    finish (reading);
    return unread;
}

void SampleDocument::readBank()
{
    const std::lock_guard<std::recursive_mutex> guard (stateLock);
    Reading reading { SampleFolderSearch (sampleFolder()) };
    readBankWith (reading);
    finish (reading);
}

UnreadSamples SampleDocument::readElements (bool keepKnownMissing)
{
    const std::lock_guard<std::recursive_mutex> guard (stateLock);
    Reading reading { SampleFolderSearch (sampleFolder()), keepKnownMissing };
    auto unread = readSamplesWith (reading);
    readBankWith (reading);
    finish (reading);
    return unread;
}

void SampleDocument::finish (const Reading& reading)
{
    if (reading.search.walked())
        ++walks;
}

UnreadSamples SampleDocument::readSamplesWith (Reading& reading)
{
    const auto stored = readStoredPaths (element (kSamples), TrackSamples::kTracks);
    juce::String foundTracks;
    UnreadSamples unread;
    for (int t = 0; t < TrackSamples::kTracks; ++t)
    {
        const auto [heldFile, heldSample] = samples.fileAndSample (t);
        if (stored[(size_t) t].isEmpty())
        {
            if (heldFile != juce::File())
                samples.clearSample (t);
            continue;
        }
        bool byName = false;
        const auto file = target (reading, stored[(size_t) t], heldFile, heldFile != juce::File() && heldSample == nullptr, byName);
        // Tracks skipped here are neither decoded again nor named in the report.
        if (samples.holdsLoaded (t, file))
            continue;
        if (juce::String error; ! samples.loadSample (t, file, false, &error))
        {
            // The track is given the file that failed to load, but enters the result only if it
            // reads its sample. A file found by name is reported only once it has loaded: indices
            // 0 and 4 give "TRACK 1 5".
            samples.markMissing (t, file);
            if (samples.readsSample (t))
                unread.push_back ({ t, error });
        }
        else if (byName)
            foundTracks << (foundTracks.isEmpty() ? "" : " ") << juce::String (t + 1);
    }
    if (foundTracks.isNotEmpty() && report)
        report ("FOUND BY NAME IN SAMPLES: TRACK " + foundTracks);
    return unread;
}

void SampleDocument::readBankWith (Reading& reading)
{
    const auto stored = readStoredPaths (element (kBank), TrackSamples::kBankSlots);
    bool changed = false;
    for (int slot = 0; slot < TrackSamples::kBankSlots; ++slot)
    {
        bool byName = false;
        const auto held = samples.bankFile (slot);
        const bool missing = held != juce::File() && samples.bankSample (slot) == nullptr;
        const auto file = target (reading, stored[(size_t) slot], held, missing, byName);
        if (samples.bankSlotHolds (slot, file))
            continue;
        juce::String ignored;
        // The error text is dropped: a failed read hands the slot its file with a null SampleRef,
        // the pairing that `missing` above tests for. An empty file skips the read altogether.
        samples.setBankSlot (slot, file, file == juce::File() ? SampleRef() : readSample (file, ignored));
        changed = true;
    }
    // The rebuild runs once, after all slots are set, and not at all when none changed.
    if (changed)
        samples.rebuildBankTracks();
}
} // namespace tarvo
