// The bar's preset import: the chooser, then the chosen files imported on an import
// job, followed on the bar's timer.
#include "ui/bar/PresetImport.h"

#include "ui/bar/FileActions.h"

namespace tarvo::ui
{
namespace
{
juce::String percentOf (const ImportJob& job) { return juce::String (juce::roundToInt (job.progress() * 100.0f)) + "%"; }
} // namespace

juce::String importMessage (const ImportTotals& t)
{
    juce::String text = t.presets > 0     ? "IMPORTED " + juce::String (t.presets)
                        : t.alreadyIn > 0 ? juce::String ("ALREADY IN")
                        : t.failedFiles > 0 ? juce::String ("IMPORT FAILED")
                                            : juce::String ("NOTHING NEW");
    if (t.failedFiles > 0 && (t.presets > 0 || t.alreadyIn > 0))
        text << " -- " << t.failedFiles << (t.failedFiles == 1 ? " FILE" : " FILES")
             << " FAILED: " << t.lastError.toUpperCase();
    return text;
}

void FileActions::askImport()
{
    chooser = std::make_unique<juce::FileChooser> (
        "Import presets (.zip or .xml)",
        juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Downloads"), "*.zip;*.xml",
        true);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                              | juce::FileBrowserComponent::canSelectMultipleItems,
                          [safe = juce::WeakReference<FileActions> (this)] (const juce::FileChooser& fc) {
                              if (safe != nullptr)
                                  safe->importFiles (fc.getResults());
                          });
}

void FileActions::importFiles (const juce::Array<juce::File>& chosen)
{
    if (chosen.isEmpty())
        return;
    if (job != nullptr)
        return bar.say ("AN IMPORT IS RUNNING");
    job = tools.library.startImport (chosen);
    followImport();
}

void FileActions::importEntry()
{
    if (job != nullptr)
        cancelImport();
    else
        askImport();
}

juce::String FileActions::importEntryText() const
{
    return job == nullptr ? juce::String ("IMPORT PRESETS...")
                          : "CANCEL IMPORT (" + percentOf (*job) + ")";
}

void FileActions::cancelImport()
{
    if (job == nullptr)
        return;
    job->cancel();
    bar.say ("CANCELLING THE IMPORT...");
}

void FileActions::followImport()
{
    if (job == nullptr)
        return;
    if (! job->finished())
        return bar.say ("IMPORTING PRESETS " + percentOf (*job) + "  -- THE PRESET MENU CANCELS");
    const auto& r = job->result();
    const ImportTotals totals { r.presets, r.ignored, job->failedFiles(), r.error };
    const bool cancelled = r.cancelled;
    job.reset();
    bar.say ((cancelled ? "IMPORT CANCELLED -- " : "") + importMessage (totals));
    list.rebuild();
}
} // namespace tarvo::ui
