#include "project/DesktopTrash.h"

#include "editing/FileWrites.h"
#include "engine/PathsInside.h"
#include "project/NewFileBelow.h"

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
} // namespace

juce::File desktopTrashFolder()
{
    const auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    const auto base = juce::File::isAbsolutePath (dataHome) ? juce::File (dataHome)
                                                             : juce::File ("~").getChildFile (".local/share");
    return base.getChildFile ("Trash");
}

juce::String trashInfoText (const juce::File& file, juce::Time deleted)
{
    return "[Trash Info]\nPath=" + percentEncoded (file.getFullPathName())
           + "\nDeletionDate=" + deleted.formatted ("%Y-%m-%dT%H:%M:%S") + "\n";
}

bool moveToDesktopTrash (const juce::File& file, juce::Time now)
{
    const auto trash = desktopTrashFolder();
    const auto files = trash.getChildFile ("files"), info = trash.getChildFile ("info");
    if (! file.exists() || ! files.isDirectory() || ! info.createDirectory())
        return false;
    const auto text = trashInfoText (file, now).toStdString();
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
        if (moveToFreeName (file, target))
            return true;
        childInside (info, name + ".trashinfo").deleteFile();
        return false;
    }
    return false;
}

bool moveToHomeTrash (const juce::File& file)
{
    for (const auto* path : kHomeTrashes)
        if (const juce::File folder (path); folder.isDirectory())
            return moveToFreeName (file, freeFileIn (folder, file.getFileNameWithoutExtension(), file.getFileExtension()));
    return false;
}
} // namespace tarvo
