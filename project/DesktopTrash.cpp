#include "project/DesktopTrash.h"

#include "editing/FileWrites.h"
#include "engine/PathsInside.h"
#include "project/MountTrash.h"
#include "project/NewFileBelow.h"

#include <sys/stat.h>
#include <unistd.h>

namespace tarvo
{
namespace
{
constexpr int kMaxNameTries = 1000;
// A file's name, and so its entry's name with ".trashinfo" after it, fits this many bytes.
constexpr size_t kMaxNameBytes = 255;
constexpr const char* kEntryExtension = ".trashinfo";

bool keptInPath (juce::uint8 c)
{
    return juce::CharacterFunctions::isLetterOrDigit ((char) c) || c == '/' || c == '-' || c == '_' || c == '.'
           || c == '~';
}

juce::String percentEncoded (const juce::String& path)
{
    juce::String out;
    const char* utf8 = path.toRawUTF8();
    for (size_t i = 0; utf8[i] != 0; ++i)
    {
        const auto c = (juce::uint8) utf8[i];
        if (c < 0x80 && keptInPath (c))
            out << (char) c;
        else
            out << "%" << juce::String::toHexString ((int) c).paddedLeft ('0', 2).toUpperCase();
    }
    return out;
}

size_t bytesOf (const juce::String& text) { return text.getNumBytesAsUTF8(); }

// The text's first characters that fit the bytes in UTF-8.
juce::String cutToBytes (const juce::String& text, size_t bytes)
{
    const auto start = text.getCharPointer();
    auto end = start;
    while (! end.isEmpty())
    {
        auto next = end;
        if ((size_t) ((++next).getAddress() - start.getAddress()) > bytes)
            break;
        end = next;
    }
    return juce::String (start, end);
}

// The n-th candidate name in the trash: the file's own name, then "stem (2).ext", ...,
// the stem cut where the entry's name would pass the limit; empty when the rest cannot fit.
juce::String candidateName (const juce::File& file, int n)
{
    const auto room = kMaxNameBytes - bytesOf (kEntryExtension);
    if (n == 1 && bytesOf (file.getFileName()) <= room)
        return file.getFileName();
    const auto tail = (n == 1 ? juce::String() : " (" + juce::String (n) + ")") + file.getFileExtension();
    if (bytesOf (tail) >= room)
        return {};
    return cutToBytes (file.getFileNameWithoutExtension(), room - bytesOf (tail)) + tail;
}

// A trash's folder (with "files" and "info") and the folder its entries' paths are
// relative to: a mount's top, or none for the home's trash (absolute paths).
struct TrashPlace
{
    juce::File root, top;
};

// How a file reaches its name in the trash; true when it is there and gone from its place.
using Carry = bool (*) (const juce::File& file, const juce::File& target);

// Across devices nothing renames: the file is copied whole beside the target, the copy
// read back against it, and only then is the file removed. Any failure keeps the file.
bool copyThenRemove (const juce::File& file, const juce::File& target)
{
    struct stat info {};
    if (target == juce::File() || ::lstat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return false;
    const auto made = writeNewFileBelow (
        target.getParentDirectory(), target.getFileName(), [&file] { return file.createInputStream(); },
        (juce::int64) info.st_size);
    if (made != NewFile::written)
        return false;
    if (target.hasIdenticalContentTo (file) && ::unlink (file.getFullPathName().toRawUTF8()) == 0)
        return true;
    target.deleteFile();
    return false;
}

// The path an entry records: absolute, or relative to the mount's top from the real
// path of the file's folder; empty when the file does not lie below that top.
juce::String entryPath (const juce::File& file, const juce::File& top)
{
    if (top == juce::File())
        return file.getFullPathName();
    const auto folder = realPathOf (file.getParentDirectory());
    return folder == juce::File() ? juce::String() : pathInsideFolder (folder.getChildFile (file.getFileName()), top);
}

bool putInTrash (const juce::File& file, const TrashPlace& place, Carry carry, juce::Time now)
{
    const auto files = place.root.getChildFile ("files"), info = place.root.getChildFile ("info");
    const auto path = entryPath (file, place.top);
    if (path.isEmpty() || ! files.isDirectory() || ! info.isDirectory())
        return false;
    const auto text = trashInfoText (path, now).toStdString();
    for (int n = 1; n <= kMaxNameTries; ++n)
    {
        const auto name = candidateName (file, n);
        const auto target = name.isEmpty() ? juce::File() : childInside (files, name);
        if (target == juce::File())
            return false;
        if (target.exists())
            continue;
        // The entry is made first and never over another: it reserves the name.
        const auto made = writeNewFileBelow (
            info, name + kEntryExtension,
            [&text] { return std::make_unique<juce::MemoryInputStream> (text.data(), text.size(), false); },
            (juce::int64) text.size());
        if (made == NewFile::exists)
            continue;
        if (made != NewFile::written)
            return false;
        if (carry (file, target))
            return true;
        childInside (info, name + kEntryExtension).deleteFile();
        return false;
    }
    return false;
}

// The home trash with its "files" and "info", made when missing.
bool makeHomeTrash (const juce::File& root)
{
    return makePrivateFolder (root) && makePrivateFolder (root.getChildFile ("files"))
           && makePrivateFolder (root.getChildFile ("info"));
}

// A file on another device than the home's trash goes to its own mount's trash, made
// when missing; false when none can be had or the move fails.
bool toMountTrash (const juce::File& file, const juce::File& mountTop, juce::Time now)
{
    const auto top = mountTop != juce::File() ? mountTop : mountTopOf (file.getParentDirectory());
    const auto root = top != juce::File() ? mountTrashAt (top) : juce::File();
    return root != juce::File() && putInTrash (file, { root, top }, moveToFreeName, now);
}
} // namespace

juce::File desktopTrashFolder()
{
    // The desktop ignores a data home that is not absolute; it does not expand a "~".
    const auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    const auto base = isRootedPath (dataHome) ? juce::File (dataHome) : juce::File ("~").getChildFile (".local/share");
    return base.getChildFile ("Trash");
}

juce::String trashInfoText (const juce::String& path, juce::Time deleted)
{
    return "[Trash Info]\nPath=" + percentEncoded (path) + "\nDeletionDate=" + deleted.formatted ("%Y-%m-%dT%H:%M:%S")
           + "\n";
}

bool moveToDesktopTrash (const juce::File& file, juce::Time now, const juce::File& mountTop)
{
    const TrashPlace home { desktopTrashFolder(), {} };
    if (! file.existsAsFile())
        return false;
    if (onSameDevice (file.getParentDirectory(), nearestExisting (home.root.getChildFile ("files"))))
        return makeHomeTrash (home.root) && putInTrash (file, home, moveToFreeName, now);
    return toMountTrash (file, mountTop, now)
           || (makeHomeTrash (home.root) && putInTrash (file, home, copyThenRemove, now));
}
} // namespace tarvo
