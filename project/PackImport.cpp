#include "project/PackImport.h"

#include "project/FileNames.h"
#include "project/FolderPaths.h"
#include "project/NewFileBelow.h"
#include "project/PackEntries.h"
#include "project/SystemErrorWords.h"

#include <sys/stat.h>

namespace korvel
{
namespace
{
using tarvo::NewFile;

constexpr const char* kSamplesPart = "samples/";
constexpr const char* kCannotWrite = "cannot write ";
constexpr const char* kNotAPack = "not a preset pack: ";
constexpr const char* kUnreadableName = "the name is not readable text";

bool passedOver (const juce::String& name)
{
    return name.endsWith ("/") || name.contains ("..") || name.startsWith ("__MACOSX") || name.contains ("/.")
           || name.startsWith (".");
}

// A file name that is empty, or only spaces and dots, names no file one could see or open.
bool namesNoFile (const juce::String& fileName)
{
    return fileName.removeCharacters (".").trim().isEmpty();
}

struct Destination
{
    juce::File folder;
    juce::String relative;
    int ImportResult::*count = nullptr;
};

// Where an entry goes: its part after "Samples/" inside the sample folder, else an
// ".xml" entry's file name inside the preset folder (unless it names one of the
// instrument's own files); nowhere for anything else.
Destination destinationOf (const juce::String& name, const juce::File& presetFolder, const juce::File& sampleFolder)
{
    if (const int at = name.toLowerCase().indexOf (kSamplesPart); at >= 0 && sampleFolder != juce::File())
        return { sampleFolder, name.substring (at + (int) strlen (kSamplesPart)), &ImportResult::samples };
    const auto fileName = name.fromLastOccurrenceOf ("/", false, false);
    if (fileName.endsWithIgnoreCase (".xml") && ! tarvo::isInstrumentFileName (fileName.dropLastCharacters (4)))
        return { presetFolder, fileName, &ImportResult::presets };
    return {};
}

// Whether the import passes over an entry of that name without a word: a name that is
// not readable text is counted as failed, a control character in it or not.
bool passedOver (const EntryName& name)
{
    return (name.control && name.readable) || passedOver (name.text);
}

// Whether the import tries to write the entry: one it neither passes over nor sends nowhere.
bool isImportable (const PackEntries& entries, int i, const juce::File& sampleFolder)
{
    const auto* entry = entries.entry (i);
    if (entry == nullptr || entry->isSymbolicLink)
        return false;
    const auto name = entries.nameOf (i, *entry);
    return ! passedOver (name) && destinationOf (name.text, juce::File(), sampleFolder).count != nullptr;
}

int importableEntriesFrom (const PackEntries& entries, int first, const juce::File& sampleFolder)
{
    int n = 0;
    for (int i = first; i < entries.size(); ++i)
        n += isImportable (entries, i, sampleFolder) ? 1 : 0;
    return n;
}

// Counts a failure: `error` says the last one (`what` and the file's name), the first is
// kept as the user is told it (`shown`: the name as the user finds it, and why).
void noteFailure (ImportResult& result, const juce::String& what, const juce::String& fileName, const juce::String& shown,
                  const juce::String& reason = {})
{
    result.error = what + fileName;
    ++result.failed;
    if (! result.firstFailure.happened())
        result.firstFailure = { what, shown, reason };
}

// A full disk stops the import: nothing more can be written.
void stopIfDiskFull (ImportResult& result, int systemError)
{
    if (! tarvo::isDiskFull (systemError))
        return;
    result.stopped = true;
    result.stopReason = tarvo::systemErrorInWords (systemError);
}

// Why a new file was not written: the failing call's error, else what `otherwise` says.
juce::String whyNotWritten (int systemError, const char* otherwise)
{
    return systemError != 0 ? tarvo::systemErrorInWords (systemError) : juce::String (otherwise);
}

// Why an entry's file was not written: the failing call's error, else its path or its bytes.
juce::String whyEntryNotWritten (NewFile written, int systemError)
{
    if (systemError == 0 && written == NewFile::refused)
        return "its path leads out of its folder";
    return whyNotWritten (systemError, "damaged in the pack");
}

// Half of the fraction done counts the entries passed, half the bytes (all of it the
// entries when they hold none): an entry's bytes move it while they are written, and each
// entry passed moves it however small it is.
class ProgressShare
{
public:
    ProgressShare (ImportProgress* p, int entryCount, juce::int64 byteCount)
        : progress (p), entries (juce::jmax (1, entryCount)), bytes (juce::jmax ((juce::int64) 1, byteCount)),
          bytesShare (byteCount > 0 ? 0.5 : 0.0)
    {
    }

    bool cancelled() const { return progress != nullptr && progress->cancel.load(); }
    void at (juce::int64 within) const
    {
        if (progress == nullptr)
            return;
        const double byBytes = (double) (done + within) / (double) bytes;
        const double byEntries = (double) passedEntries / entries;
        progress->report ((float) juce::jlimit (0.0, 1.0, bytesShare * byBytes + (1.0 - bytesShare) * byEntries));
    }
    void passed (juce::int64 entryBytes)
    {
        ++passedEntries;
        done += entryBytes;
        at (0);
    }

private:
    ImportProgress* progress;
    int entries, passedEntries = 0;
    juce::int64 bytes, done = 0;
    double bytesShare;
};

class PackImport
{
public:
    PackImport (const juce::File& p, const juce::File& s, const ImportLimits& l, ImportProgress* g)
        : presetFolder (p), sampleFolder (s), limits (l), progress (g)
    {
    }

    ImportResult run (const juce::File& pack)
    {
        PackEntries entries (pack, limits.maxEntries);
        if (entries.size() == 0)
            noteFailure (result, kNotAPack, pack.getFileName(), pack.getFileName());
        else if (entries.size() > limits.maxEntries)
            noteFailure (result, "not a preset pack (more than " + juce::String (limits.maxEntries) + " entries): ",
                         pack.getFileName(), pack.getFileName());
        else
            importEntries (entries);
        return result;
    }

private:
    juce::int64 bytesOf (const juce::ZipFile::ZipEntry* entry) const
    {
        return entry != nullptr ? juce::jlimit ((juce::int64) 0, limits.maxEntryBytes, entry->uncompressedSize) : 0;
    }

    void importEntries (PackEntries& entries)
    {
        juce::int64 total = 0;
        for (int i = 0; i < entries.size(); ++i)
            total += bytesOf (entries.entry (i));
        ProgressShare share (progress, entries.size(), total);
        for (int i = 0; i < entries.size(); ++i)
        {
            if (share.cancelled())
            {
                result.cancelled = true;
                return;
            }
            const auto* entry = entries.entry (i);
            if (entry != nullptr && ! entry->isSymbolicLink)
                importEntry (entries, i, *entry, share);
            share.passed (bytesOf (entry));
            if (result.stopped)
            {
                result.notTried = importableEntriesFrom (entries, i + 1, sampleFolder);
                return;
            }
        }
    }

    void importEntry (PackEntries& entries, int index, const juce::ZipFile::ZipEntry& entry, const ProgressShare& share)
    {
        const auto entryName = entries.nameOf (index, entry);
        if (passedOver (entryName))
            return;
        const auto& name = entryName.text;
        const auto destination = destinationOf (name, presetFolder, sampleFolder);
        if (destination.count == nullptr)
            return;
        if (! entryName.readable)
            return noteFailure (result, kCannotWrite, name, name, kUnreadableName);
        const auto fileName = destination.relative.fromLastOccurrenceOf ("/", false, false);
        if (namesNoFile (fileName))
            return noteFailure (result, kCannotWrite, name, name, "it names no file");
        const auto budget = juce::jmin (limits.maxEntryBytes, limits.maxPackBytes - bytesWritten);
        const auto open = [&]
        { return std::unique_ptr<juce::InputStream> (entry.uncompressedSize <= budget ? entries.open (index) : nullptr); };
        int systemError = 0;
        const auto written = tarvo::writeNewFileBelow (
            destination.folder, destination.relative, open, entry.uncompressedSize,
            [&] (juce::int64 bytes)
            {
                share.at (bytes);
                return ! share.cancelled();
            },
            &systemError);
        if (written == NewFile::exists)
            ++result.ignored;
        else if (written != NewFile::written && share.cancelled())
            result.cancelled = true; // stopped within the entry: nothing of it stays
        else if (written != NewFile::written)
        {
            noteFailure (result, kCannotWrite, fileName, destination.relative,
                         entry.uncompressedSize > budget ? juce::String ("too large to import")
                                                         : whyEntryNotWritten (written, systemError));
            stopIfDiskFull (result, systemError);
        }
        else
        {
            bytesWritten += entry.uncompressedSize;
            ++(result.*destination.count);
            result.written.add (tarvo::childInside (destination.folder, destination.relative));
        }
    }

    juce::File presetFolder, sampleFolder;
    ImportLimits limits;
    ImportProgress* progress;
    ImportResult result;
    juce::int64 bytesWritten = 0;
};

ImportResult copyPreset (const juce::File& chosen, const juce::File& presetFolder, ImportProgress* progress)
{
    ImportResult result;
    if (tarvo::isInstrumentFileName (chosen.getFileNameWithoutExtension()) || tarvo::hasControlCharacter (chosen.getFileName()))
    {
        noteFailure (result, "not a preset: ", chosen.getFileName(), chosen.getFileName());
        return result;
    }
    const auto open = [&]
    {
        // A FIFO or a device would block the reader.
        struct stat info {};
        std::unique_ptr<juce::InputStream> in;
        if (::stat (chosen.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode))
            in = chosen.createInputStream();
        return in;
    };
    int systemError = 0;
    switch (tarvo::writeNewFileBelow (presetFolder, chosen.getFileName(), open, chosen.getSize(), {}, &systemError))
    {
        case NewFile::exists: ++result.ignored; break;
        case NewFile::written: ++result.presets, result.written.add (tarvo::childInside (presetFolder, chosen.getFileName())); break;
        case NewFile::refused:
        case NewFile::failed:
            noteFailure (result, "cannot copy ", chosen.getFileName(), chosen.getFileName(),
                         whyNotWritten (systemError, "it cannot be read"));
            stopIfDiskFull (result, systemError);
            break;
    }
    if (progress != nullptr)
        progress->report (1.0f);
    return result;
}

ImportResult runImport (const juce::File& chosen, const juce::File& presetFolder, const juce::File& sampleFolder,
                        const ImportLimits& limits, ImportProgress* progress)
{
    presetFolder.createDirectory();
    if (chosen.getFileExtension().equalsIgnoreCase (".xml"))
        return copyPreset (chosen, presetFolder, progress);
    return PackImport (presetFolder, sampleFolder, limits, progress).run (chosen);
}
} // namespace

void ImportResult::add (const ImportResult& other)
{
    presets += other.presets;
    samples += other.samples;
    ignored += other.ignored;
    if (other.error.isNotEmpty())
        error = other.error;
    written.addArray (other.written);
    cancelled = cancelled || other.cancelled;
    failed += other.failed;
    if (! firstFailure.happened())
        firstFailure = other.firstFailure;
    stopped = stopped || other.stopped;
    if (stopReason.isEmpty())
        stopReason = other.stopReason;
    notTried += other.notTried;
}

ImportResult importPresets (const juce::File& chosen, const juce::File& presetFolder, const juce::File& sampleFolder,
                            const ImportLimits& limits)
{
    return runImport (chosen, presetFolder, sampleFolder, limits, nullptr);
}

ImportResult importPresets (const juce::File& chosen, const juce::File& presetFolder, const juce::File& sampleFolder,
                            const ImportLimits& limits, ImportProgress& progress)
{
    return runImport (chosen, presetFolder, sampleFolder, limits, &progress);
}

int entriesToImport (const juce::File& chosen, const juce::File& sampleFolder, const ImportLimits& limits)
{
    if (chosen.getFileExtension().equalsIgnoreCase (".xml"))
        return 1;
    const PackEntries entries (chosen, limits.maxEntries);
    return entries.size() == 0 || entries.size() > limits.maxEntries ? 1 : importableEntriesFrom (entries, 0, sampleFolder);
}
} // namespace korvel
