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
// Where the framework's own trash moves files on Linux, in its order.
const char* const kHomeTrashes[] = { "~/.Trash", "~/.local/share/Trash/files" };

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

// The n-th candidate name in the trash: the file's own name, then "stem (2).ext", ...
juce::String candidateName (const juce::File& file, int n)
{
    if (n == 1)
        return file.getFileName();
    return file.getFileNameWithoutExtension() + " (" + juce::String (n) + ")" + file.getFileExtension();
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
    if (path.isEmpty() || ! files.isDirectory() || ! info.createDirectory())
        return false;
    const auto text = trashInfoText (path, now).toStdString();
    for (int n = 1; n <= kMaxNameTries; ++n)
    {
        const auto name = candidateName (file, n);
        const auto target = childInside (files, name);
        if (target == juce::File())
            return false;
        if (target.exists())
            continue;
        // The entry is made first and never over another: it reserves the name.
        const auto made = writeNewFileBelow (
            info, name + ".trashinfo",
            [&text] { return std::make_unique<juce::MemoryInputStream> (text.data(), text.size(), false); },
            (juce::int64) text.size());
        if (made == NewFile::exists)
            continue;
        if (made != NewFile::written)
            return false;
        if (carry (file, target))
            return true;
        childInside (info, name + ".trashinfo").deleteFile();
        return false;
    }
    return false;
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
    const auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    const auto base = juce::File::isAbsolutePath (dataHome) ? juce::File (dataHome)
                                                             : juce::File ("~").getChildFile (".local/share");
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
    if (! file.existsAsFile() || ! home.root.getChildFile ("files").isDirectory())
        return false;
    if (onSameDevice (file.getParentDirectory(), home.root.getChildFile ("files")))
        return putInTrash (file, home, moveToFreeName, now);
    return toMountTrash (file, mountTop, now) || putInTrash (file, home, copyThenRemove, now);
}

bool moveToHomeTrash (const juce::File& file, juce::Time now, const juce::File& mountTop)
{
    for (const auto* path : kHomeTrashes)
        if (const juce::File folder (path); folder.isDirectory())
        {
            const auto target = freeFileIn (folder, file.getFileNameWithoutExtension(), file.getFileExtension());
            if (onSameDevice (file.getParentDirectory(), folder))
                return moveToFreeName (file, target);
            return file.existsAsFile() && (toMountTrash (file, mountTop, now) || copyThenRemove (file, target));
        }
    return false;
}
} // namespace tarvo
