// The bar's preset actions: the cached preset list, PRESET < and >, SAVE,
// SAVE AS, RELOAD and renaming the current preset through the preset field.
#include "project/FolderTime.h"
#include "ui/bar/DialogLook.h"
#include "ui/bar/PresetNaming.h"
#include "ui/bar/TopBar.h"

namespace tarvo::ui
{
namespace
{
juce::String nameOf (const juce::File& f) { return f.getFileNameWithoutExtension(); }

} // namespace

void TopBar::rebuildPresetList()
{
    const auto folderTime = PresetLibrary::folder().getLastModificationTime();
    // Both conditions are needed: an equal time alone does not count until a settled reading has
    // been made or after a save has cleared the flag.
    if (listRead && folderTime == folderTimeSeen)
        return;
    listRead = folderTimeSettled (folderTime, juce::Time::getCurrentTime());
    folderTimeSeen = folderTime;
    presets = processor.getPresets().presetFiles();
}

void TopBar::stepPreset (int direction)
{
    rebuildPresetList();
    const int n = presets.size();
    // An empty list ends here, which also keeps the remainder below from dividing by zero.
    if (n == 0)
        return say ("NO PRESETS");
    // The index is -1 when the current preset is not listed; stepping back then starts at the last
    // preset and stepping forward at the first.
    const int c = presets.indexOf (currentPreset());
    int m = direction <= 0 ? n - 1 : 0;
    juce::String suffix;
    if (c >= 0)
    {
        // With 4 presets, -1 from index 0 gives (-1 + 4) % 4 = 3, and +1 from index 3 gives 0.
        m = ((c + direction) % n + n) % n;
        // Landing on the other side of the start means the step went round the end. A single
        // preset lands on itself and is not marked as wrapped.
        if ((direction > 0 && m < c) || (direction < 0 && m > c))
            suffix = "  (WRAPPED)";
    }
    loadListedPreset (presets[m], suffix);
}

void TopBar::doSave()
{
    // Without a file behind the current preset there is nothing to save over, so the save turns
    // into a Save As, if a handler is set.
    if (! currentPreset().existsAsFile())
    {
        if (onSaveAs != nullptr)
            onSaveAs();
        return;
    }
    const juce::File saved (processor.getPresetSaving().saveCurrent());
    // Makes the next rebuild read the folder even if its time looks unchanged.
    listRead = false;
    say (saved.existsAsFile() ? "SAVED: " + nameOf (saved) : juce::String ("SAVE FAILED"));
}

void TopBar::doSaveAs()
{
    auto* dialog = makeDialog ("Save as", "Preset name:", this);
    const auto preset = currentPreset();
    dialog->addTextEditor ("name", preset.existsAsFile() ? nameOf (preset) : juce::String(), {}, false);
    dialog->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    // The last argument has the window delete itself when dismissed. That happens after the
    // callback, so the callback can still read the text field through the raw pointer.
    dialog->enterModalState (true,
                             juce::ModalCallbackFunction::create (
                                 [safe = juce::Component::SafePointer<TopBar> (this), dialog] (int result) {
                                     // Only Save, or Return, gives 1. The bar may have been closed
                                     // while the dialog was up, so it is checked as well.
                                     if (result == 1 && safe != nullptr)
                                         safe->saveUnderName (dialog->getTextEditorContents ("name"));
                                 }),
                             true);
}

bool TopBar::saveUnderName (const juce::String& name)
{
    auto outcome = PresetSaving::Naming::done;
    auto& saving = processor.getPresetSaving();
    // A blank name takes the saveAsNewKit() path, which leaves the outcome at its initial value;
    // only a typed name can report a naming problem.
    const juce::File saved (name.trim().isEmpty() ? saving.saveAsNewKit() : saving.saveNamed (name, &outcome));
    // Cleared before the rebuild below, which would otherwise return early on an equal folder
    // time.
    listRead = false;
    if (saved.existsAsFile())
    {
        rebuildPresetList();
        say ("SAVED: " + nameOf (saved));
        return true;
    }
    say (namingText (outcome, "SAVE FAILED"));
    return false;
}

void TopBar::doReload()
{
    const auto preset = currentPreset();
    if (! preset.existsAsFile())
        return say ("NOTHING TO RELOAD -- NO PRESET LOADED OR SAVED YET");
    // Read before the reload, so the message names the part that was current when the reload was
    // asked for.
    const auto part = processor.getPresets().reloadPart();
    const char* scope = part == PresetPart::kit        ? "  -- KIT ONLY"
                        : part == PresetPart::patterns ? "  -- PATTERNS ONLY"
                                                       : "  -- SOUNDS + PATTERNS";
    if (! processor.getPresetLoading().reloadCurrent())
        return say ("RELOAD FAILED");
    say ("RELOADED: " + nameOf (currentPreset()) + scope + "  -- UNDO BRINGS BACK WHAT WAS DISCARDED");
}

bool TopBar::renameCurrentPreset (const juce::String& name)
{
    const auto preset = currentPreset();
    if (! preset.existsAsFile())
    {
        say ("NO PRESET LOADED -- SAVE AS FIRST");
        showFields();
        return false;
    }
    auto outcome = PresetSaving::Naming::done;
    // Success is judged by the returned file existing; the outcome only chooses the text when it
    // does not.
    const juce::File renamed (processor.getPresetSaving().rename (preset, name, &outcome));
    if (renamed.existsAsFile())
    {
        listRead = false;
        rebuildPresetList();
        showFields();
        say ("RENAMED: " + nameOf (renamed).toUpperCase());
        return true;
    }
    say (namingText (outcome, ""));
    showFields();
    return false;
}
} // namespace tarvo::ui
