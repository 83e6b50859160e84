#pragma once

// Files for the preset-library and sample tests, generated in the test's HOME: text files,
// zip packs built entry by entry, and WAV files of a constant or a ramp.
#include "tests/machines/sample/SampleFixture.h"

#include <juce_core/juce_core.h>

#include <stdlib.h>
#include <string>
#include <utility>
#include <vector>

namespace tarvo::test
{
inline juce::File home() { return juce::File::getSpecialLocation (juce::File::userHomeDirectory); }

// A new folder of this process alone in `parent` (tests run side by side in other processes).
inline juce::File freshFolderIn (const juce::File& parent, const juce::String& prefix)
{
    auto pattern = (parent.getChildFile (prefix).getFullPathName() + "XXXXXX").toStdString();
    return ::mkdtemp (pattern.data()) != nullptr ? juce::File (juce::String::fromUTF8 (pattern.c_str())) : juce::File();
}

inline juce::File writeText (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text);
    return file;
}

struct ZipEntry
{
    juce::String name;
    juce::MemoryBlock data;
};

inline ZipEntry textEntry (const juce::String& name, const juce::String& text)
{
    return { name, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()) };
}

// A zip archive with the entries in this order (names stored as given).
inline juce::File writeZip (const juce::File& file, const std::vector<ZipEntry>& entries, int compression = 9)
{
    juce::ZipFile::Builder builder;
    for (const auto& e : entries)
        builder.addEntry (new juce::MemoryInputStream (e.data, true), compression, e.name, juce::Time::getCurrentTime());
    file.deleteFile();
    juce::FileOutputStream out (file);
    builder.writeToStream (out, nullptr);
    return file;
}

// A pack of `presets` presets named P01.xml, P02.xml...; with `bigSampleFirst`, a 96 MB
// sample comes before them, which keeps an import of the pack busy long enough to be
// watched, closed on or cancelled before it reaches the presets.
inline juce::File writePresetPack (const juce::File& file, int presets, bool bigSampleFirst)
{
    std::vector<ZipEntry> entries;
    if (bigSampleFirst)
        entries.push_back ({ "Samples/big.wav", juce::MemoryBlock ((size_t) 96 << 20, true) });
    for (int i = 1; i <= presets; ++i)
        entries.push_back (textEntry ("P" + juce::String (i).paddedLeft ('0', 2) + ".xml", "<TARVO/>"));
    return writeZip (file, entries, 1);
}

// A WAV file of `seconds` at `rate` whose channels hold the given constant values.
inline juce::File writeConstantWav (const juce::File& file, double seconds, double rate, std::vector<float> values)
{
    file.getParentDirectory().createDirectory();
    const auto frames = (size_t) (seconds * rate);
    std::vector<std::vector<float>> channels;
    for (float v : values)
        channels.emplace_back (frames, v);
    writeWav (file, channels, rate, 16);
    return file;
}

// All the files below a folder, by path relative to it, sorted and joined by ", ".
inline juce::String filesBelow (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, true, "*"))
        names.add (f.getRelativePathFrom (folder));
    names.sort (false);
    return names.joinIntoString (", ");
}
} // namespace tarvo::test
