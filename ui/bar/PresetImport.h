#pragma once

#include "project/PackImport.h"

#include <juce_core/juce_core.h>

namespace tarvo::ui
{
// What an import of several chosen files came to.
struct ImportTotals
{
    int presets = 0;       // presets written
    int alreadyIn = 0;     // files passed over because one of that name exists
    int failed = 0;        // entries (or chosen files) that gave an error
    korvel::ImportFailure firstFailure;
    int samples = 0;       // samples written
    bool stopped = false;  // a full disk stopped it
    int notTried = 0;      // entries left untried then
    juce::String stopReason {}; // why it stopped ("no space left on the disk")
};

ImportTotals totalsOf (const korvel::ImportResult& result);

// What was written: "IMPORTED n" (presets), "IMPORTED n SAMPLES" or "IMPORTED n + m
// SAMPLES"; else "ALREADY IN"; else "IMPORT FAILED" and why; else "NOTHING NEW". Beside
// what was written or already in, how many failed and why the first did ("-- 2 FAILED:
// CANNOT WRITE X.WAV: NO PERMISSION", a long name shortened in its middle); after a full
// disk, that the import stopped, why when the first failure was another, and how many
// entries it did not try.
juce::String importMessage (const ImportTotals& totals);

// The import chooser's flags: files to open, several at once where the
// desktop's own dialog chooses them. The framework's dialog, used where the
// desktop has none, makes its file name field read-only when several files
// may be chosen: there it chooses one file, clicked or typed.
int importChooserFlags (bool desktopDialog);

// Where the import chooser starts: the home's Downloads folder, or the home
// itself where it has none (firstExistingFolder).
juce::File importChooserFolder();

// What the bar says while an import runs: its percentage first ("IMPORT 12%"), or
// once a cancel was asked for, that it is cancelling.
juce::String importProgressText (float progress, bool cancelling);
} // namespace tarvo::ui
