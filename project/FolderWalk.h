#pragma once

#include "project/Descriptor.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <string>
#include <vector>

namespace tarvo
{
// Walks every file below a folder by descriptor: each folder is opened from the one
// before it without following a link, and left for its parent by "..", checked to be
// the very parent it came from. Files are everything that is not a folder (hidden ones,
// links to files, dangling links); a link to a folder is neither walked nor a file, and
// names of dots alone are passed over. A file counts only when its whole path fits the
// system's limit (kMaxPathBytes), so the walk goes down at most 2,047 folders; it holds
// at most kOpenFolders + 1 descriptors whatever the depth. The work (bytes of names read,
// handed to the system or built into paths) grows with the entries below the folder and
// the length of their names, not with their depth. Any thread but the audio thread; one
// object serves one thread. POSIX.
class FolderWalk
{
public:
    // Folders held open at once on the way down; one more while a folder is read.
    static constexpr size_t kOpenFolders = 16;

    // Told each file: the folder it lies in (for fileIn) and its name.
    using Visit = std::function<void (int folder, const juce::String& name)>;

    explicit FolderWalk (juce::File root);

    // Visits the files below the folder in the order of their full paths by character
    // code. A folder that cannot be opened is passed over; a walk that cannot climb back
    // to the folder it came from (the tree moved meanwhile) ends there.
    void run (const Visit& visit);
    // The file `name` in a folder that the walk reported, its path built here.
    juce::File fileIn (int folder, const juce::String& name);
    // Bytes of names and paths read, handed to the system or built so far.
    size_t work() const noexcept { return workBytes; }

private:
    struct Folder
    {
        int parent;
        std::string name;
    };
    struct Entry
    {
        std::string key; // the name, with "/" after it for a folder: the order of full paths
        bool folder;
    };
    struct Level
    {
        Descriptor fd;
        Identity identity;
        int folder;
        size_t pathBytes;
        std::vector<Entry> entries;
        size_t next = 0;
    };

    bool enter (std::vector<Level>& down, Descriptor fd, int folder, size_t pathBytes);
    void descend (std::vector<Level>& down, const Entry& entry);
    bool leave (std::vector<Level>& down);
    std::vector<Entry> entriesOf (int fd);

    juce::File root;
    std::vector<Folder> folders;
    size_t workBytes = 0;
};
} // namespace tarvo
