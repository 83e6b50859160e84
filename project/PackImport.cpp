#include "project/PackImport.h"

#include "project/FolderPaths.h"

namespace korvel
{
namespace
{
constexpr int kWriteBuffer = 16384;
constexpr const char* kSamplesPart = "samples/";

// A name whose bytes are not UTF-8 cannot be read safely as text.
bool isValidName (const juce::String& name)
{
    const char* raw = name.toRawUTF8();
    return juce::CharPointer_UTF8::isValidString (raw, (int) strlen (raw));
}

bool passedOver (const juce::String& name)
{
    return name.endsWith ("/") || name.contains ("..") || name.startsWith ("__MACOSX") || name.contains ("/.")
           || name.startsWith (".");
}

struct Destination
{
    juce::File folder;
    juce::String relative;
    int ImportResult::*count = nullptr;
};

// Where an entry goes: its part after "Samples/" inside the sample folder, else an
// ".xml" entry's file name inside the preset folder; nowhere for anything else.
Destination destinationOf (const juce::String& name, const juce::File& presetFolder, const juce::File& sampleFolder)
{
    if (const int at = name.toLowerCase().indexOf (kSamplesPart); at >= 0 && sampleFolder != juce::File())
        return { sampleFolder, name.substring (at + (int) strlen (kSamplesPart)), &ImportResult::samples };
    if (name.endsWithIgnoreCase (".xml"))
        return { presetFolder, name.fromLastOccurrenceOf ("/", false, false), &ImportResult::presets };
    return {};
}

// Copies the stream into a new file; false (and no file) unless it gives exactly the
// expected bytes, so a broken entry or one larger than it claims writes nothing.
bool writeNewFile (juce::InputStream& in, const juce::File& target, juce::int64 expected)
{
    bool ok = false;
    {
        juce::FileOutputStream out (target, kWriteBuffer);
        if (out.failedToOpen())
            return false;
        juce::HeapBlock<char> buffer (kWriteBuffer);
        juce::int64 total = 0;
        for (;;)
        {
            const int n = in.read (buffer.get(), kWriteBuffer);
            if (n <= 0 || (total += n) > expected || ! out.write (buffer.get(), (size_t) n))
                break;
        }
        out.flush();
        ok = total == expected && out.getStatus().wasOk();
    }
    if (! ok)
        target.deleteFile();
    return ok;
}

class PackImport
{
public:
    PackImport (const juce::File& p, const juce::File& s, const ImportLimits& l) : presetFolder (p), sampleFolder (s), limits (l) {}

    ImportResult run (const juce::File& pack)
    {
        juce::ZipFile zip (pack);
        if (zip.getNumEntries() == 0 || zip.getNumEntries() > limits.maxEntries)
        {
            result.error = "not a preset pack: " + pack.getFileName();
            return result;
        }
        for (int i = 0; i < zip.getNumEntries(); ++i)
            if (const auto* entry = zip.getEntry (i); entry != nullptr && ! entry->isSymbolicLink && isValidName (entry->filename))
                importEntry (zip, i, *entry);
        return result;
    }

private:
    void importEntry (juce::ZipFile& zip, int index, const juce::ZipFile::ZipEntry& entry)
    {
        const auto name = entry.filename.replaceCharacter ('\\', '/');
        if (passedOver (name))
            return;
        const auto destination = destinationOf (name, presetFolder, sampleFolder);
        if (destination.count == nullptr)
            return;
        const auto target = tarvo::childInside (destination.folder, destination.relative);
        if (target == juce::File())
        {
            result.error = "cannot write " + destination.relative.fromLastOccurrenceOf ("/", false, false);
            return;
        }
        if (target.exists())
        {
            ++result.ignored;
            return;
        }
        const auto budget = juce::jmin (limits.maxEntryBytes, limits.maxPackBytes - bytesWritten);
        std::unique_ptr<juce::InputStream> in (entry.uncompressedSize <= budget ? zip.createStreamForEntry (index) : nullptr);
        if (in == nullptr || ! target.getParentDirectory().createDirectory().wasOk()
            || ! writeNewFile (*in, target, entry.uncompressedSize))
        {
            result.error = "cannot write " + target.getFileName();
            return;
        }
        bytesWritten += target.getSize();
        ++(result.*destination.count);
        result.written.add (target);
    }

    juce::File presetFolder, sampleFolder;
    ImportLimits limits;
    ImportResult result;
    juce::int64 bytesWritten = 0;
};

ImportResult copyPreset (const juce::File& chosen, const juce::File& presetFolder)
{
    ImportResult result;
    const auto target = tarvo::childInside (presetFolder, chosen.getFileName());
    if (target != juce::File() && target.exists())
        ++result.ignored;
    else if (target != juce::File() && chosen.copyFileTo (target))
        ++result.presets, result.written.add (target);
    else
        result.error = "cannot copy " + chosen.getFileName();
    return result;
}
} // namespace

ImportResult importPresets (const juce::File& chosen, const juce::File& presetFolder, const juce::File& sampleFolder,
                            const ImportLimits& limits)
{
    presetFolder.createDirectory();
    if (chosen.getFileExtension().equalsIgnoreCase (".xml"))
        return copyPreset (chosen, presetFolder);
    return PackImport (presetFolder, sampleFolder, limits).run (chosen);
}
} // namespace korvel
