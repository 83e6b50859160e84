#include "editing/FileWrites.h"

#include "engine/PathsInside.h"

#include <cstdio>
#include <unistd.h>

namespace tarvo
{
namespace
{
constexpr int kMostNumbers = 10000;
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

bool writeCrlfText (const juce::File& file, const juce::String& text)
{
    return writeWhole (file, crlfBytes (text));
}

juce::MemoryBlock crlfBytes (const juce::String& text)
{
    juce::MemoryOutputStream bytes;
    bytes.writeText (text, false, false, "\r\n");
    return bytes.getMemoryBlock();
}

// The framework's replaceWithText renames its temporary file even when writing it
// failed, so a full disk would leave a cut file; here the rename waits for a clean write.
// Its stream's flush reports no short write either: the written size is checked.
bool writeWhole (const juce::File& file, const juce::MemoryBlock& bytes)
{
    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk() || ! out.write (bytes.getData(), bytes.getSize()))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temporary.getFile().getSize() == (juce::int64) bytes.getSize() && temporary.overwriteTargetFileWithTemporary();
}

juce::File freeFileIn (const juce::File& folder, const juce::String& stem, const juce::String& extension)
{
    for (int n = 1; n <= kMostNumbers; ++n)
    {
        const auto name = stem + (n == 1 ? juce::String() : " (" + juce::String (n) + ")") + extension;
        const auto candidate = childInside (folder, name);
        if (candidate != juce::File() && candidate.getParentDirectory() == folder && ! candidate.exists())
            return candidate;
    }
    return {};
}

juce::File unreadableAside (const juce::File& file)
{
    return freeFileIn (file.getParentDirectory(), file.getFileNameWithoutExtension() + "-unreadable", file.getFileExtension() + ".bak");
}

// A hard link claims the name only while it is free; the old name is then removed.
// Where links are refused (another file system), a rename after a last check.
bool moveToFreeName (const juce::File& file, const juce::File& target)
{
    if (target == juce::File() || target.exists() || ! file.existsAsFile())
        return false;
    const auto from = file.getFullPathName(), to = target.getFullPathName();
    if (::link (from.toRawUTF8(), to.toRawUTF8()) == 0)
        return ::unlink (from.toRawUTF8()) == 0 || (::unlink (to.toRawUTF8()), false);
    return ! target.exists() && std::rename (from.toRawUTF8(), to.toRawUTF8()) == 0;
}
} // namespace tarvo
