#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace korvel
{
// One failure of an import as the user is told it.
struct ImportFailure
{
    juce::String what;   // "cannot write ", "cannot copy ", "not a preset pack: "...
    juce::String name;   // as the user finds it: the path below its folder, or the chosen file's name
    juce::String reason; // why, in words the user can act on; empty when `what` says it

    bool happened() const noexcept { return what.isNotEmpty(); }
};

// The outcome of one import.
struct ImportResult
{
    int presets = 0;         // preset files written
    int samples = 0;         // sample files written
    int ignored = 0;         // files not written because one of that name exists
    juce::String error;      // the last error, empty when none
    juce::Array<juce::File> written;
    bool cancelled = false;  // stopped by a cancel: the files written before it stay, whole
    int failed = 0;          // entries (or chosen files) not written because of an error
    ImportFailure firstFailure;
    bool stopped = false;    // a full disk stopped it at its last failure: nothing more was tried
    juce::String stopReason; // why it stopped ("no space left on the disk"), empty when it did not
    int notTried = 0;        // the entries left when it stopped

    // Adds another import's counts and files; its error, when it has one, becomes the
    // last; its first failure counts when none came before.
    void add (const ImportResult& other);
};

// What a pack may make the import write; beyond it the pack or the entry is refused.
struct ImportLimits
{
    int maxEntries = 4096;
    juce::int64 maxEntryBytes = (juce::int64) 512 << 20;
    juce::int64 maxPackBytes = (juce::int64) 2 << 30;
};

// Shared between an import and whoever watches it: the fraction done (0..1), written by
// the import, and the cancel request, read between buffers. Any thread.
struct ImportProgress
{
    virtual ~ImportProgress() = default;

    // The import's thread, after each buffer written and each entry passed: the fraction
    // follows the entries passed as much as the bytes written, so that it moves with many
    // small entries as with a few large ones.
    virtual void report (float done) { fraction.store (done); }

    std::atomic<float> fraction { 0.0f };
    std::atomic<bool> cancel { false };
};

// Imports a chosen ".xml" preset (copied) or ".zip" preset pack (presets flat into the
// preset folder, entries under "Samples/" into the sample folder with their sub-folders;
// hidden, "__MACOSX", ".." and folder entries, names with control characters and the
// instrument's own files passed over; an entry whose file name is empty or only spaces and
// dots, or whose name's bytes are not well-formed UTF-8, is refused). Each file is written
// under exactly the name the pack gives. Never overwrites a file, never writes outside the
// two folders nor through a symbolic link inside them; each file appears only once whole.
// Every entry that cannot be written is counted and the first kept with its reason; a
// full disk stops the import there, counting the entries left. Blocks the calling thread.
ImportResult importPresets (const juce::File& chosen, const juce::File& presetFolder, const juce::File& sampleFolder,
                            const ImportLimits& limits = {});
// The same, reporting its progress and stopping at a cancel request (the file being
// written then leaves nothing).
ImportResult importPresets (const juce::File& chosen, const juce::File& presetFolder, const juce::File& sampleFolder,
                            const ImportLimits& limits, ImportProgress& progress);

// How many entries an import of the chosen file would try to write (1 for a preset or
// a file that is no pack): what is left untried when a full disk stops an import.
int entriesToImport (const juce::File& chosen, const juce::File& sampleFolder, const ImportLimits& limits = {});
} // namespace korvel
