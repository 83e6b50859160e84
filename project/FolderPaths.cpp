#include "project/FolderPaths.h"

namespace tarvo
{
juce::File childInside (const juce::File& folder, const juce::String& relative)
{
    if (relative.isEmpty() || juce::File::isAbsolutePath (relative))
        return {};
    const auto child = folder.getChildFile (relative);
    return child.isAChildOf (folder) ? child : juce::File();
}

juce::StringArray readLines (const juce::File& file)
{
    auto text = file.loadFileAsString();
    juce::StringArray lines;
    if (text.isEmpty())
        return lines;
    lines.addLines (text);
    if (text.endsWithChar ('\n') && lines.size() > 0 && lines[lines.size() - 1].isEmpty())
        lines.remove (lines.size() - 1);
    return lines;
}

bool writeCrlfText (const juce::File& file, const juce::String& text)
{
    return file.replaceWithText (text, false, false, "\r\n");
}
} // namespace tarvo
