// The bar's preset import: the chooser, then the import of the chosen files.
#include "ui/bar/PresetImport.h"

#include "ui/bar/FileActions.h"

namespace tarvo::ui
{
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
    ImportTotals totals;
    for (const auto& f : chosen)
    {
        const auto r = tools.library.importPresets (f);
        totals.presets += r.presets;
        totals.alreadyIn += r.ignored;
        if (r.error.isNotEmpty())
        {
            ++totals.failedFiles;
            totals.lastError = r.error;
        }
    }
    bar.say (importMessage (totals));
    list.rebuild();
}
} // namespace tarvo::ui
