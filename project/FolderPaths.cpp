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

// The framework's replaceWithText renames its temporary file even when writing it
// failed, so a full disk would leave a cut file; here the rename waits for a clean write.
bool writeCrlfText (const juce::File& file, const juce::String& text)
{
    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk() || ! out.writeText (text, false, false, "\r\n"))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}

// A lone LF becomes CRLF; a CR, with or without its LF, stays as it is.
juce::int64 crlfTextBytes (const juce::String& text)
{
    const char* raw = text.toRawUTF8();
    juce::int64 bytes = 0;
    for (const char* c = raw; *c != 0; ++c)
        bytes += (*c == '\n' && (c == raw || c[-1] != '\r')) ? 2 : 1;
    return bytes;
}

bool copyFileAtomically (const juce::File& source, const juce::File& target)
{
    if (! source.existsAsFile())
        return false;
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileInputStream in (source);
        juce::FileOutputStream out (temporary.getFile());
        if (! in.openedOk() || ! out.openedOk() || out.writeFromInputStream (in, -1) != source.getSize())
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace tarvo
