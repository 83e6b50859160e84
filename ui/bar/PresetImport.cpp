// The bar's preset import: the chooser, then the chosen files imported on the
// instance's import, followed on the bar's timer.
#include "ui/bar/PresetImport.h"

#include "editing/LetterCase.h"
#include "editing/NameInMessage.h"
#include "ui/bar/FileActions.h"
#include "ui/project/ChooserFolder.h"

namespace tarvo::ui
{
namespace
{
// Lets the user choose files, imports them and words the progress and the outcome for the bar.
// importFiles starts the import and calls followImport at once; every further call of that ticks
// the import, then either shows its progress or takes the outcome, reports it and rebuilds the
// preset list. The menu comes in through importEntry and importChosen, which offer and carry out
// the cancel while an import runs.
juce::String percentOf (float progress) { return juce::String (juce::roundToInt (progress * 100.0f)) + "%"; }

// "3", "12 SAMPLES" or "3 + 12 SAMPLES": the presets written, then the samples.
juce::String writtenCounts (const ImportTotals& t)
{
    const auto samples = t.samples == 0 ? juce::String() : juce::String (t.samples) + (t.samples == 1 ? " SAMPLE" : " SAMPLES");
    if (t.presets == 0)
        return samples;
    return juce::String (t.presets) + (samples.isEmpty() ? juce::String() : " + " + samples);
}

// "CANNOT WRITE KITS/HIT101.WAV: NO SPACE LEFT ON THE DISK", a long name shortened.
juce::String failureText (const korvel::ImportFailure& f)
{
    return inCapitals (f.what + nameInMessage (f.name) + (f.reason.isEmpty() ? juce::String() : ": " + f.reason));
}

// " -- STOPPED: NO SPACE LEFT ON THE DISK, 299 NOT TRIED": why, unless the first failure,
// named before, is the one that stopped it; then how many entries were not tried.
juce::String stopText (const ImportTotals& t)
{
    // A single failure has already been named with its reason, so with failed 1 and notTried 299
    // this gives " -- STOPPED, 299 NOT TRIED". With failed 3 the reason is added before the count.
    const bool whyUnsaid = t.failed > 1 && t.stopReason.isNotEmpty();
    if (! t.stopped || (! whyUnsaid && t.notTried == 0))
        return {};
    return " -- STOPPED" + (whyUnsaid ? ": " + inCapitals (t.stopReason) : juce::String())
           + (t.notTried > 0 ? ", " + juce::String (t.notTried) + " NOT TRIED" : juce::String());
}
} // namespace

ImportTotals totalsOf (const korvel::ImportResult& r)
{
    // Filled by position: the order has to follow the fields of ImportTotals. The result's
    // `ignored` becomes `alreadyIn`.
    return { r.presets, r.ignored, r.failed, r.firstFailure, r.samples, r.stopped, r.notTried, r.stopReason };
}

juce::String importMessage (const ImportTotals& t)
{
    const bool written = t.presets > 0 || t.samples > 0;
    const auto why = failureText (t.firstFailure);
    // The first case that holds gives the headline: written, then already in, then failed. Nothing
    // written, 4 already in and 2 failed gives "ALREADY IN -- 2 FAILED: " and the first reason.
    juce::String text = written           ? "IMPORTED " + writtenCounts (t)
                        : t.alreadyIn > 0 ? juce::String ("ALREADY IN")
                        : t.failed > 0    ? "IMPORT FAILED: " + why + (t.failed > 1 ? " -- " + juce::String (t.failed) + " FAILED" : "")
                                          : juce::String ("NOTHING NEW");
    // Left out when the headline is IMPORT FAILED, which holds the reason and the count itself.
    if (t.failed > 0 && (written || t.alreadyIn > 0))
        text << " -- " << t.failed << " FAILED: " << why;
    return text + stopText (t);
}

int importChooserFlags (bool desktopDialog)
{
    const int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    return desktopDialog ? flags | juce::FileBrowserComponent::canSelectMultipleItems : flags;
}

juce::File importChooserFolder()
{
    return firstExistingFolder ({ juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Downloads") });
}

juce::String importProgressText (float progress, bool cancelling)
{
    if (cancelling)
        return "CANCELLING THE IMPORT...";
    return "IMPORT " + percentOf (progress) + "  -- THE PRESET MENU CANCELS";
}

void FileActions::askImport()
{
    if (tools.imports.running())
        return bar.say ("AN IMPORT IS RUNNING");
    if (onChooseImport != nullptr)
        return onChooseImport();
    // Kept in a member because launchAsync returns at once and the chooser has to live until its
    // callback has run.
    chooser = std::make_unique<juce::FileChooser> ("Import presets (.zip or .xml)", importChooserFolder(), "*.zip;*.xml", true);
    chooser->launchAsync (importChooserFlags (juce::FileChooser::isPlatformDialogAvailable()),
                          [safe = juce::WeakReference<FileActions> (this)] (const juce::FileChooser& fc) {
                              if (safe != nullptr)
                                  safe->importFiles (fc.getResults());
                          });
}

void FileActions::importFiles (const juce::Array<juce::File>& chosen)
{
    if (chosen.isEmpty())
        return;
    // Another import may have begun while the chooser was open, so the check in askImport is not
    // enough: start decides.
    if (! tools.imports.start (chosen))
        return bar.say ("AN IMPORT IS RUNNING");
    followImport();
}

PresetMenuEntry FileActions::importEntry() const
{
    PresetMenuEntry entry;
    const bool running = tools.imports.running();
    entry.kind = running ? PresetMenuEntry::cancelImport : PresetMenuEntry::import;
    entry.text = running ? "CANCEL IMPORT (" + percentOf (tools.imports.progress()) + ")" : juce::String ("IMPORT PRESETS...");
    return entry;
}

void FileActions::importChosen (int kind)
{
    // Goes by the kind the menu was built with, not by the import's state now. If the import ended
    // while the menu was open, the user is told so instead of getting a chooser.
    if (kind == PresetMenuEntry::cancelImport)
        cancelImport();
    else if (kind == PresetMenuEntry::import)
        askImport();
}

void FileActions::cancelImport()
{
    if (! tools.imports.running())
        return bar.say ("THE IMPORT HAS ENDED -- NOTHING TO CANCEL");
    tools.imports.cancel();
    bar.say (importProgressText (tools.imports.progress(), true));
}

void FileActions::followImport()
{
    auto& imports = tools.imports;
    if (imports.tick())
        return bar.update (importProgressText (imports.progress(), imports.cancelling()));
    // Empty when there is no outcome to report; then the bar's text and the list stay as they are.
    const auto outcome = imports.takeOutcome();
    if (! outcome.has_value())
        return;
    const auto& r = outcome->result;
    // A cancelled import still reports what it wrote before, as in "IMPORT CANCELLED -- IMPORTED
    // 3", and the list is rebuilt for it too.
    bar.say ((r.cancelled ? "IMPORT CANCELLED -- " : "") + importMessage (totalsOf (r)));
    list.rebuild();
}
} // namespace tarvo::ui
