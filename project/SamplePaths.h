#pragma once

#include "engine/PathsInside.h"
#include "project/FolderWalk.h"

#include <juce_core/juce_core.h>

#include <map>

namespace tarvo
{
// Finds files below the sample folder by name. The folder is walked once, on
// the first search (see FolderWalk: by descriptor, links to folders not followed,
// no deeper than a path the system opens), and every later search reads what that
// walk saw: one search serves one load. It keeps one folder and name per file name
// and per folder seen; a path is built only for a file found. Runs on the thread
// that loads (message thread or the host's), never the audio thread.
class SampleFolderSearch
{
public:
    explicit SampleFolderSearch (juce::File sampleFolder);

    const juce::File& folder() const noexcept { return root; }
    // The first file named exactly `name` (case-sensitive) by full path in code
    // order, or the empty file.
    juce::File firstNamed (const juce::String& name);
    bool walked() const noexcept { return walkDone; }
    // The walk's work so far (FolderWalk::work).
    size_t work() const noexcept { return walk.work(); }

private:
    juce::File root;
    FolderWalk walk;
    bool walkDone = false;
    std::map<juce::String, int> firstByName; // the folder of the first file of each name
};

// The file behind a stored sample path: the absolute path when it exists, else the
// relative path inside the sample folder when that exists, else (with a search) the
// first file of that name below the sample folder (`foundByName` set), else the stored
// file (which does not exist). Reading only: a resolved file may lie outside the folder
// only through the absolute path. A full path that names no place, a relative one that
// leads out of the folder, and either when longer than the system takes (see
// `rootedFile` and `childInside`) count as not stored.
juce::File resolveStoredSample (const juce::String& fullPath, const juce::String& relativePath,
                                const juce::File& sampleFolder, SampleFolderSearch* search, bool& foundByName);
// The same with a search of its own.
juce::File resolveStoredSample (const juce::String& fullPath, const juce::String& relativePath,
                                const juce::File& sampleFolder, bool& foundByName);
} // namespace tarvo
