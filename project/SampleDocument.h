#pragma once

#include "project/SamplePaths.h"
#include "project/TrackSamples.h"
#include "project/UnreadSamples.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace tarvo
{
// One stored sample path: the full path and, for a file inside the sample folder, the
// path relative to it.
struct StoredSamplePath
{
    juce::String file, rel;
    bool isEmpty() const { return file.isEmpty() && rel.isEmpty(); }
};

// The "samples" and "bank" elements of the state document; `existing`: the element as found
// under the root (invalid: none).
// Writes "samples": "file<i>" for all 16 tracks, "rel<i>" only for files inside the folder.
void writeSamplesElement (juce::ValueTree root, juce::ValueTree existing, const std::array<juce::File, TrackSamples::kTracks>& files,
                          const juce::File& sampleFolder);
// Writes "bank" with an attribute pair per slot that has a file; removes it when none has.
void writeBankElement (juce::ValueTree root, juce::ValueTree existing, const std::array<juce::File, TrackSamples::kBankSlots>& files,
                       const juce::File& sampleFolder);
// Points the "samples" entries that name a key of `moved` (a full path) at its file instead;
// how many entries changed.
int retargetSamplesElement (juce::ValueTree root, const std::map<juce::String, juce::File>& moved,
                            const juce::File& sampleFolder);
// The stored paths of an element's `count` entries (all empty when it is absent).
std::vector<StoredSamplePath> readStoredPaths (const juce::ValueTree& element, int count);

// The state document's sample elements against the track samples and the bank. Each call
// takes the state lock (recursive), then the sample lock inside it. Threads: the message
// thread and the host's state thread.
class SampleDocument
{
public:
    SampleDocument (juce::AudioProcessorValueTreeState& parameters, std::recursive_mutex& stateLock,
                    TrackSamples& samples, std::function<juce::File()> sampleFolder);

    void writeSamples();
    void writeBank();
    // Brings the 16 tracks in line with "samples"; samples found by name are reported
    // through `report` as "FOUND BY NAME IN SAMPLES: TRACK " and the track numbers.
    // The tracks playing a sample whose files could not be read, in track order (they
    // keep the file and play their fallback).
    UnreadSamples readSamples();
    // Brings the 48 slots in line with "bank".
    void readBank();
    // Both, as one load: the sample folder is walked at most once, and not at all
    // for a slot that already misses the very file it is given when
    // `keepKnownMissing` (an undo step). The tracks whose files could not be read.
    UnreadSamples readElements (bool keepKnownMissing);

    // How often reading walked the sample folder.
    int folderWalks() const noexcept { return walks; }

    std::function<void (const juce::String&)> report;
    // The first child of the state's root of a type, where the owner finds it faster than a walk.
    std::function<juce::ValueTree (const juce::Identifier&)> childNamed;

private:
    // One load's search: the folder walked at most once.
    struct Reading
    {
        SampleFolderSearch search;
        bool keepKnownMissing = false;
    };
    juce::File target (Reading& reading, const StoredSamplePath& stored, const juce::File& held, bool heldMissing,
                       bool& byName);
    UnreadSamples readSamplesWith (Reading& reading);
    void readBankWith (Reading& reading);
    void finish (const Reading& reading);
    juce::ValueTree element (const juce::Identifier& type) const;

    juce::AudioProcessorValueTreeState& parameters;
    std::recursive_mutex& stateLock;
    TrackSamples& samples;
    std::function<juce::File()> sampleFolder;
    int walks = 0;
};
} // namespace tarvo
