/*
 * Splits text files into lines, and copies files so that the target changes only once the copy has
 * been checked.
 */
#include "project/FolderPaths.h"

namespace tarvo
{
juce::StringArray readLines (const juce::File& file)
{
    auto text = file.loadFileAsString();
    juce::StringArray lines;
    if (text.isEmpty())
        return lines;
    lines.addLines (text);
    // A final newline makes addLines add an empty last line; only that one goes, so a blank line
    // before it stays.
    if (text.endsWithChar ('\n') && lines.size() > 0 && lines[lines.size() - 1].isEmpty())
        lines.remove (lines.size() - 1);
    return lines;
}

bool copyFileAtomically (const juce::File& source, const juce::File& target)
{
    if (! source.existsAsFile() || target == juce::File())
        return false;
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    {
        // This scope closes both streams before the copy is measured and moved over the target.
        juce::FileInputStream in (source);
        juce::FileOutputStream out (temporary.getFile());
        if (! in.openedOk() || ! out.openedOk() || out.writeFromInputStream (in, -1) != source.getSize())
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    // The stream's flush reports no short write: the copy's size tells.
    return temporary.getFile().getSize() == source.getSize() && temporary.overwriteTargetFileWithTemporary();
}
} // namespace tarvo
