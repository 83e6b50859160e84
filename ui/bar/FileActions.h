#pragma once

#include "ui/bar/BarCommands.h"
#include "ui/bar/BarHost.h"
#include "ui/bar/BarPresetList.h"
#include "ui/bar/PresetMenu.h"
#include "ui/bar/PresetTools.h"

namespace tarvo::ui
{
// The bar's preset files: SAVE, SAVE AS and its name dialog, RELOAD and importing
// presets chosen in a file chooser on the instance's import, whose progress and
// outcome the bar shows and which the preset menu cancels. Message thread.
class FileActions
{
public:
    FileActions (PresetTools tools, BarPresetList& list, BarCommands& commands, BarHost& bar);

    // What SAVE does when no preset file is current; the name dialog unless replaced.
    void setSaveAs (std::function<void()> saveAs) { onSaveAs = std::move (saveAs); }
    // What opens the import's file chooser; the system's chooser unless replaced.
    void setImportChooser (std::function<void()> choose) { onChooseImport = std::move (choose); }

    void doSave();
    void doSaveAs();
    bool saveUnderName (const juce::String& name);
    void doReload();
    // The bar's timer: a reload done on another road (the learned MIDI reload note) is
    // said as RELOAD says its own, with the samples it could not read.
    void followReloads();
    // The file chooser, unless an import runs (that is said instead).
    void askImport();
    // Starts importing the chosen files on the instance's import.
    void importFiles (const juce::Array<juce::File>& chosen);
    // The preset menu's import entry: IMPORT PRESETS..., or while an import runs, its
    // cancel with the progress.
    PresetMenuEntry importEntry() const;
    // Carries out an import entry of that kind. A cancel chosen from a menu built while an
    // import ran, once it has ended, only says so.
    void importChosen (int kind);
    void cancelImport();
    // The bar's timer: updates the import's progress in place (a cancel asked for
    // stays said until the import stops), and once it has finished says its outcome,
    // also an outcome reached while no bar was open.
    void followImport();
    // The running import's job, else null.
    ImportJob* importJob() noexcept { return tools.imports.runningJob(); }

private:
    void sayReloaded();

    PresetTools tools;
    BarPresetList& list;
    BarHost& bar;
    std::function<void()> onSaveAs, onChooseImport;
    std::unique_ptr<juce::FileChooser> chooser;
    int reloadsSaid; // the reload count this bar has said

    JUCE_DECLARE_WEAK_REFERENCEABLE (FileActions)
    JUCE_DECLARE_NON_COPYABLE (FileActions)
};
} // namespace tarvo::ui
