/*
 * Finds the mount a folder lies on by comparing device numbers, and sets up the user's trash at
 * its top. mountTrashAt expects such a top folder, as mountTopOf gives it. It takes a trash folder
 * only after makePrivateFolder has found or made it and lstat has confirmed its type, owner and
 * device.
 */
#include "project/MountTrash.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvo
{
namespace
{
constexpr mode_t kTrashMode = 0700;

std::optional<dev_t> deviceOf (const juce::File& f)
{
    struct stat info {};
    if (::stat (f.getFullPathName().toRawUTF8(), &info) != 0)
        return std::nullopt;
    return info.st_dev;
}

// A folder itself (a link is not), with the sticky bit that keeps users' entries apart.
bool isStickyFolder (const juce::File& f)
{
    struct stat info {};
    return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode)
           && (info.st_mode & S_ISVTX) != 0;
}

// The folder, made when missing; true when it is then a folder (not a link) of the
// user's on the device.
bool ownFolder (const juce::File& f, dev_t device)
{
    struct stat info {};
    return makePrivateFolder (f) && ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode)
           && info.st_uid == ::getuid() && info.st_dev == device;
}

// The root is checked first, so nothing is made inside one that fails.
bool ownTrash (const juce::File& root, dev_t device)
{
    return ownFolder (root, device) && ownFolder (root.getChildFile ("files"), device)
           && ownFolder (root.getChildFile ("info"), device);
}
} // namespace

juce::File realPathOf (const juce::File& f)
{
    char resolved[PATH_MAX];
    if (::realpath (f.getFullPathName().toRawUTF8(), resolved) == nullptr)
        return {};
    return juce::File (juce::String::fromUTF8 (resolved));
}

juce::File mountTopOf (const juce::File& folder)
{
    // Links are resolved first, so the walk climbs the parents of the real folder, not those of a
    // link to it.
    auto top = realPathOf (folder);
    const auto device = deviceOf (top);
    if (! device)
        return {};
    // With a device mounted at /media/usb, the walk from /media/usb/a stops at /media/usb; at "/"
    // it ends because the parent is the folder itself.
    for (auto up = top.getParentDirectory(); up != top && deviceOf (up) == device; up = top.getParentDirectory())
        top = up;
    return top;
}

bool onSameDevice (const juce::File& a, const juce::File& b)
{
    // Without the test of first, two unreadable paths would match as two empty optionals.
    const auto first = deviceOf (a);
    return first && first == deviceOf (b);
}

juce::File nearestExisting (const juce::File& f)
{
    auto at = f;
    while (! at.exists() && at.getParentDirectory() != at)
        at = at.getParentDirectory();
    return at;
}

bool makePrivateFolder (const juce::File& f)
{
    if (f.isDirectory())
        return true;
    const auto parent = f.getParentDirectory();
    if (parent == f || ! makePrivateFolder (parent))
        return false;
    // EEXIST is accepted when a folder has appeared since the check above.
    return ::mkdir (f.getFullPathName().toRawUTF8(), kTrashMode) == 0 || (errno == EEXIST && f.isDirectory());
}

juce::File mountTrashAt (const juce::File& top)
{
    const auto device = deviceOf (top);
    if (! device)
        return {};
    const auto uid = juce::String (::getuid());
    const auto shared = top.getChildFile (".Trash");
    // For user 1000 this is .Trash/1000, else .Trash-1000 below; the sticky test comes first, so
    // nothing is made in a .Trash that fails it.
    if (isStickyFolder (shared) && ownTrash (shared.getChildFile (uid), *device))
        return shared.getChildFile (uid);
    const auto own = top.getChildFile (".Trash-" + uid);
    return ownTrash (own, *device) ? own : juce::File();
}
} // namespace tarvo
