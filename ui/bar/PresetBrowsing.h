#pragma once

#include "ui/bar/BarCommands.h"
#include "ui/bar/BarHost.h"
#include "ui/bar/BarPresetList.h"
#include "ui/bar/FieldFocus.h"
#include "ui/bar/MenuShow.h"
#include "ui/bar/PresetMenu.h"
#include "ui/bar/PresetTools.h"

namespace tarvo::ui
{
// The bar's preset browsing: PRESET < and >, browsing kits and patterns, the preset
// field (its text, the click that opens the preset menu, renaming through it) and the
// preset menu with its star rows, new preset, deleting and tidying up. The rows address
// their preset by file, so a folder changing meanwhile moves nothing else.
// Message thread.
class PresetBrowsing
{
public:
    // `importChosen` carries out the menu's import entry of the kind chosen (the chooser,
    // or the cancel of the import that ran when the menu was built).
    PresetBrowsing (PresetTools tools, BarPresetList& list, BarCommands& commands, juce::Label& field, BarHost& bar,
                    std::function<void (int kind)> importChosen);

    void setMenuShow (MenuShow show) { menuShow = std::move (show); }
    // The menu's import entry as the import stands (an import under way: its cancel).
    void setImportEntry (std::function<PresetMenuEntry()> entry) { importEntry = std::move (entry); }

    void stepPreset (int direction);
    // Loads the part of the preset `delta` places away, favourites first.
    void browsePresets (PresetPart part, int delta);
    bool loadListedPreset (const juce::File& preset, const juce::String& suffix = {});
    // Says that the preset was loaded whole, with the samples the load could not read.
    void sayLoaded (const juce::File& preset, const juce::String& suffix = {});
    // Flips the listed preset's star; returns the mark its file holds afterwards.
    bool toggleListedFavourite (const juce::File& preset);
    void newPreset();
    bool renameCurrentPreset (const juce::String& name);
    // RENAME...: opens the field's editor on the current preset's name when its file
    // still exists, else says why not and opens nothing.
    bool startRename();

    std::vector<PresetMenuEntry> presetMenuEntries();
    juce::PopupMenu presetMenu (const std::vector<PresetMenuEntry>& entries);
    void openPresetMenu();
    void applyPresetMenuResult (const std::vector<PresetMenuEntry>& entries, int result);

    void askDelete (const juce::File& preset);
    bool deletePreset (const juce::File& preset);
    void askTidy();
    int tidyPresets();

    // The field's text: the current preset's place and name.
    void showField();
    // A release on the bar or its children: a plain click on the field opens the menu.
    void fieldMouseUp (const juce::MouseEvent& e);
    // What keeps the keyboard focus in the field's editor while renaming.
    FieldFocus& fieldFocus() noexcept { return focus; }

private:
    void presetEditorShown();
    // Says why there is nothing to rename: no preset, or its file has gone.
    void sayNoFile (const juce::File& preset);

    // The preset a step failed to load, and the current preset then: the next step goes on from it.
    struct FailedStep
    {
        juce::File preset, from;
    };

    PresetTools tools;
    BarPresetList& list;
    FailedStep failedStep;
    juce::Label& field;
    FieldFocus focus { field };
    BarHost& bar;
    std::function<void (int)> importChosen;
    std::function<PresetMenuEntry()> importEntry;
    MenuShow menuShow = showMenuAsync;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetBrowsing)
    JUCE_DECLARE_NON_COPYABLE (PresetBrowsing)
};
} // namespace tarvo::ui
