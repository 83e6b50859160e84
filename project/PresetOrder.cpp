// The display order of the preset list and the order file "ordre_presets.txt".
#include "project/PresetOrder.h"

#include "project/FileNames.h"
#include "project/FolderPaths.h"

#include <algorithm>

namespace tarvo
{
namespace
{
constexpr const char* kOrderFile = "ordre_presets.txt";

bool namesBefore (const juce::File& a, const juce::File& b) { return naturalCompare (a.getFileName(), b.getFileName()) < 0; }

juce::Array<juce::File> presetCandidates (const juce::File& folder)
{
    // The suffix test is case-sensitive, so a name ending in ".XML" is not listed.
    juce::Array<juce::File> presets;
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*"))
        if (const auto name = f.getFileName(); name.endsWith (".xml") && ! isInstrumentFile (name))
            presets.add (f);
    std::sort (presets.begin(), presets.end(), namesBefore);
    return presets;
}

// After the last listed entry whose name sorts before the preset's, or at the front.
void insertByName (juce::Array<juce::File>& list, const juce::File& preset)
{
    int at = 0;
    // The scan goes on to the end, as a hand-made order need not be sorted: kit3 put into kit5,
    // kit1 lands after kit1, at index 2.
    for (int i = 0; i < list.size(); ++i)
        if (namesBefore (list.getReference (i), preset))
            at = i + 1;
    list.insert (at, preset);
}
} // namespace

juce::Array<juce::File> orderedPresets (const juce::File& folder)
{
    auto candidates = presetCandidates (folder);
    const auto orderFile = folder.getChildFile (kOrderFile);
    if (! orderFile.existsAsFile())
        return candidates;

    juce::Array<juce::File> list;
    for (const auto& line : readLines (orderFile))
    {
        const auto name = line.trim();
        // Taking the match out of the candidates makes a repeated line count once; a line that
        // names no candidate adds nothing. What remains are the presets without a line.
        for (int i = 0; name.isNotEmpty() && i < candidates.size(); ++i)
            if (candidates.getReference (i).getFileName() == name)
            {
                list.add (candidates.removeAndReturn (i));
                break;
            }
    }
    // These are still in natural order, so each can settle behind the one inserted before it.
    for (const auto& preset : candidates)
        insertByName (list, preset);
    return list;
}

bool movePresetInOrder (const juce::File& folder, const juce::File& preset, int direction)
{
    auto list = orderedPresets (folder);
    const int from = list.indexOf (preset);
    // A direction of 0 counts as towards the end. An unlisted preset gives -1 and so a `to` of 0,
    // which is why `from` has its own test.
    const int to = from + (direction < 0 ? -1 : 1);
    if (from < 0 || to < 0 || to >= list.size())
        return false;
    list.swap (from, to);
    juce::String text;
    // Every preset gets a line, also those placed by name until now; lines without a file drop
    // out.
    for (const auto& f : list)
        text << f.getFileName() << "\n";
    return writeCrlfText (folder.getChildFile (kOrderFile), text);
}

void renamePresetInOrder (const juce::File& folder, const juce::File& oldFile, const juce::File& newFile)
{
    const auto orderFile = folder.getChildFile (kOrderFile);
    if (! orderFile.existsAsFile())
        return;
    auto lines = readLines (orderFile);
    bool replaced = false;
    // Compared trimmed, as orderedPresets does, and without stopping at the first hit, so repeated
    // lines are all renamed.
    for (auto& line : lines)
        if (line.trim() == oldFile.getFileName())
            line = newFile.getFileName(), replaced = true;
    if (replaced)
        writeCrlfText (orderFile, lines.joinIntoString ("\n") + "\n");
}
} // namespace tarvo
