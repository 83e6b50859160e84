#pragma once

#include "ui/bar/BarCommands.h"
#include "ui/bar/BarHost.h"
#include "ui/bar/BarPresetList.h"
#include "ui/bar/PresetTools.h"

namespace tarvo::ui
{
// The bar's preset files: SAVE, SAVE AS and its name dialog, RELOAD and importing
// presets through a file chooser. Message thread.
class FileActions
{
public:
    FileActions (PresetTools tools, BarPresetList& list, BarCommands& commands, BarHost& bar);

    // What SAVE does when no preset file is current; the name dialog unless replaced.
    void setSaveAs (std::function<void()> saveAs) { onSaveAs = std::move (saveAs); }

    void doSave();
    void doSaveAs();
    bool saveUnderName (const juce::String& name);
    void doReload();
    void askImport();
    void importFiles (const juce::Array<juce::File>& chosen);

private:
    PresetTools tools;
    BarPresetList& list;
    BarHost& bar;
    std::function<void()> onSaveAs;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FileActions)
    JUCE_DECLARE_NON_COPYABLE (FileActions)
};
} // namespace tarvo::ui
