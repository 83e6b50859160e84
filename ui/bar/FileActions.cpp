// The bar's preset files: SAVE, SAVE AS, RELOAD.
#include "ui/bar/FileActions.h"

#include "editing/LetterCase.h"
#include "ui/bar/DialogLook.h"
#include "ui/bar/PresetNaming.h"

namespace tarvo::ui
{
namespace
{
juce::String nameOf (const juce::File& f) { return f.getFileNameWithoutExtension(); }
// A preset's name in a message, in capitals as the bar shows user names.
juce::String sayName (const juce::File& f) { return inCapitals (nameOf (f)); }
} // namespace

// Starting from the present count keeps reloads done before this bar existed from being announced.
FileActions::FileActions (PresetTools presetTools, BarPresetList& presetList, BarCommands& commands, BarHost& host)
    : tools (presetTools), list (presetList), bar (host), reloadsSaid (presetTools.loading.reloads())
{
    onSaveAs = [this] { doSaveAs(); };
    commands.button (BarSlot::save).onClick = [this] { doSave(); };
    commands.button (BarSlot::saveAs).onClick = [this] { doSaveAs(); };
    commands.button (BarSlot::reload).onClick = [this] { doReload(); };
}

void FileActions::doSave()
{
    // Covers both no current preset and one whose file has since gone from disk.
    if (! list.current().existsAsFile())
    {
        if (onSaveAs != nullptr)
            onSaveAs();
        return;
    }
    const juce::File saved (tools.saving.saveCurrent());
    list.forget();
    bar.say (saved.existsAsFile() ? "SAVED: " + sayName (saved) : juce::String ("SAVE FAILED"));
}

void FileActions::doSaveAs()
{
    const auto preset = list.current();
    auto* dialog = makeNameDialog ("Save as", "Preset name:", preset.existsAsFile() ? nameOf (preset) : juce::String(),
                                   "Save", &bar.dialogParent());
    // The last argument makes JUCE delete the dialog once it is dismissed, after the callback has
    // run, so the callback may still read the text field. This object can be gone by then, hence
    // the weak reference. Any result but 1 saves nothing.
    dialog->enterModalState (true,
                             juce::ModalCallbackFunction::create (
                                 [safe = juce::WeakReference<FileActions> (this), dialog] (int result) {
                                     if (result == 1 && safe != nullptr)
                                         safe->saveUnderName (dialog->getTextEditorContents ("name"));
                                 }),
                             true);
}

bool FileActions::saveUnderName (const juce::String& name)
{
    auto outcome = PresetSaving::Naming::done;
    auto& saving = tools.saving;
    // A name of blanks alone saves as a new kit. That call reports no outcome, so `outcome` stays
    // `done` there, and the file's existence decides success on both roads.
    const juce::File saved (name.trim().isEmpty() ? saving.saveAsNewKit() : saving.saveNamed (name, &outcome));
    list.forget();
    if (saved.existsAsFile())
    {
        list.rebuild();
        bar.say ("SAVED: " + sayName (saved));
        return true;
    }
    bar.say (namingText (outcome, "SAVE FAILED"));
    return false;
}

void FileActions::doReload()
{
    // Both failures return before sayReloaded(), so they leave the count of announced reloads
    // alone.
    const auto preset = list.current();
    if (! preset.existsAsFile())
        return bar.say ("NOTHING TO RELOAD -- NO PRESET LOADED OR SAVED YET");
    if (! tools.loading.reloadCurrent())
        return bar.say ("RELOAD FAILED");
    sayReloaded();
}

void FileActions::followReloads()
{
    // With 3 said and the count now at 4, the reload is announced and 4 is remembered, so the next
    // tick is silent. Several reloads between two ticks are announced once.
    if (tools.loading.reloads() != reloadsSaid)
        sayReloaded();
}

void FileActions::sayReloaded()
{
    // Also runs for the RELOAD button, which keeps followReloads() from announcing the same reload
    // again.
    reloadsSaid = tools.loading.reloads();
    const auto part = tools.library.reloadPart();
    // Every part other than kit and patterns is worded as the whole preset.
    const char* scope = part == PresetPart::kit        ? "  -- KIT ONLY"
                        : part == PresetPart::patterns ? "  -- PATTERNS ONLY"
                                                       : "  -- SOUNDS + PATTERNS";
    bar.say ("RELOADED: " + sayName (list.current()) + scope + "  -- UNDO BRINGS BACK WHAT WAS DISCARDED"
             + unreadSamplesText (tools.loading.unreadSamples(), TrackNamed::perSample));
}
} // namespace tarvo::ui
