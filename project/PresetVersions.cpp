/*
 * Copies a preset into a folder beside it and later thins those copies out. The file name is the
 * only record of which preset a copy belongs to, so the code that builds names and the code that
 * parses them must change together. Archiving adds a copy without thinning, so the limit holds
 * only once pruning has run.
 */
#include "project/PresetVersions.h"

#include "project/FolderPaths.h"

#include <algorithm>
#include <vector>

namespace tarvo::versions
{
namespace
{
constexpr const char* kFolder = ".versions";
constexpr const char* kSeparator = " - ";
constexpr const char* kStampFormat = "%Y-%m-%d %H%M%S";
constexpr int kStampLength = 17; // "2026-12-13 142000"

// Checks the shape only, not the ranges: "2026-99-99 999999" passes too.
bool isStamp (const juce::String& s)
{
    if (s.length() != kStampLength)
        return false;
    for (int i = 0; i < kStampLength; ++i)
    {
        const auto c = s[i];
        const bool ok = (i == 4 || i == 7) ? c == '-' : i == 10 ? c == ' ' : juce::CharacterFunctions::isDigit (c);
        if (! ok)
            return false;
    }
    return true;
}

// The counter of a version name's tail after the stamp: 1 for none, 0 when the tail is not " (n)".
int counterOf (const juce::String& tail)
{
    if (tail.isEmpty())
        return 1;
    // For " (3)" this takes characters 2 up to 3, giving "3"; the brackets themselves are checked
    // in the next step.
    const auto digits = tail.substring (2, tail.length() - 1);
    // Six digits at most keep the number well within an int, and 1 is refused because versionName
    // writes no counter for it.
    const bool ok = tail.startsWith (" (") && tail.endsWithChar (')') && digits.isNotEmpty()
                    && digits.containsOnly ("0123456789") && digits.length() <= 6 && digits.getIntValue() >= 2;
    return ok ? digits.getIntValue() : 0;
}

// The part of a version's name after "<preset> - ", without ".xml"; empty when it is none.
juce::String stampPart (const juce::String& fileName, const juce::String& presetName)
{
    const juce::String head = presetName + kSeparator;
    if (! fileName.startsWith (head) || ! fileName.endsWith (".xml"))
        return {};
    // With preset "Kit", "Kit - Live - 2026-12-13 142000.xml" leaves "Live - 2026-12-13 142000",
    // which isStamp then rejects.
    return fileName.substring (head.length(), fileName.length() - 4);
}

juce::String versionName (const juce::String& presetName, const juce::String& stampText, int counter)
{
    juce::String name = presetName + kSeparator + stampText;
    if (counter > 1)
        name << " (" << counter << ")";
    return name + ".xml";
}

struct Version
{
    juce::File file;
    juce::Time modified;
    juce::String stampText;
    int counter = 1;
};

bool newerFirst (const Version& a, const Version& b)
{
    if (a.modified != b.modified)
        return a.modified > b.modified;
    // Comparing as text follows time order, since the fields have fixed widths and run from year
    // down to second.
    if (a.stampText != b.stampText)
        return a.stampText > b.stampText;
    return a.counter > b.counter;
}
} // namespace

juce::File folderOf (const juce::File& preset)
{
    return preset.getParentDirectory().getChildFile (kFolder);
}

juce::String stamp (const juce::Time& when)
{
    // Formatted in local time, so stamps can step back when the clocks change.
    return when.formatted (kStampFormat);
}

bool isVersionOf (const juce::String& fileName, const juce::String& presetName)
{
    const auto rest = stampPart (fileName, presetName);
    return isStamp (rest.substring (0, kStampLength)) && counterOf (rest.substring (kStampLength)) > 0;
}

juce::File archive (const juce::File& preset, const juce::Time& when)
{
    const auto folder = folderOf (preset);
    if (! folder.createDirectory())
        return {};
    const auto name = preset.getFileNameWithoutExtension();
    const auto stampText = stamp (when);
    int counter = 1;
    auto target = childInside (folder, versionName (name, stampText, counter));
    // A second save within the same second finds the plain name taken and tries " (2)", then "
    // (3)", until a name is free.
    while (target.exists())
        target = childInside (folder, versionName (name, stampText, ++counter));
    return copyFileAtomically (preset, target) ? target : juce::File();
}

void prune (const juce::File& preset)
{
    const auto name = preset.getFileNameWithoutExtension();
    std::vector<Version> found;
    // The folder is shared by the presets beside it, so the name test keeps other presets'
    // versions from being counted or deleted.
    for (const auto& f : folderOf (preset).findChildFiles (juce::File::findFiles, false, "*.xml"))
        if (isVersionOf (f.getFileName(), name))
        {
            const auto rest = stampPart (f.getFileName(), name);
            found.push_back ({ f, f.getLastModificationTime(), rest.substring (0, kStampLength),
                               counterOf (rest.substring (kStampLength)) });
        }
    if ((int) found.size() <= kKeptVersions)
        return;
    std::sort (found.begin(), found.end(), newerFirst);
    // With 23 versions found, indices 20 to 22, the three oldest, are deleted.
    for (size_t i = kKeptVersions; i < found.size(); ++i)
        found[i].file.deleteFile();
}
} // namespace tarvo::versions
