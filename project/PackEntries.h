#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace korvel
{
// An entry's name as its own bytes say, '\' made '/'. Not readable when the bytes are not
// well-formed UTF-8 (the text then holds U+FFFD for each bad byte, and for each control
// character: enough to tell where the entry would go and to name it, never to write it)
// or when the framework's name of the entry is another. `control`: it holds a control
// character, NUL included.
struct EntryName
{
    juce::String text;
    bool readable = false;
    bool control = false;
};

// A preset pack's entries as the framework's zip reader reads them, each name read from
// its own bytes by the settings reader's rule of well-formed UTF-8. The thread that
// imports the pack.
class PackEntries
{
public:
    // The names are read only when the pack holds at most `maxEntries` entries.
    PackEntries (const juce::File& pack, int maxEntries);

    int size() const noexcept { return zip.getNumEntries(); }
    const juce::ZipFile::ZipEntry* entry (int i) const noexcept { return zip.getEntry (i); }
    // The entry's bytes, null when they cannot be read; the caller deletes the stream.
    juce::InputStream* open (int i) { return zip.createStreamForEntry (i); }
    EntryName nameOf (int i, const juce::ZipFile::ZipEntry& entry) const;

private:
    juce::ZipFile zip;
    std::vector<std::string> names;
};
} // namespace korvel
