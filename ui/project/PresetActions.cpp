// The PROJECT page's preset actions: loading the selected preset whole or in
// part, SAVE, SAVE AS and RENAME, each followed by the list and the name field.
#include "ui/bar/PresetNaming.h"
#include "ui/project/PresetsPage.h"
#include "ui/project/ProjectWindow.h"

namespace tarvo::ui::project
{
namespace
{
using Naming = PresetSaving::Naming;

// The status text around a loaded preset's name, for each part that can be loaded.
struct LoadText
{
    PresetPart part;
    const char* done;
    const char* rest;
};
constexpr LoadText kLoadTexts[] = {
    { PresetPart::whole, "LOADED ALL: ", "" },
    { PresetPart::kit, "LOADED KIT ONLY: ", "  -- THE REST IS UNTOUCHED" },
    { PresetPart::patterns, "LOADED PATTERNS ONLY: ", "  -- THE REST IS UNTOUCHED" },
};

const LoadText& loadText (PresetPart part)
{
    for (const auto& t : kLoadTexts)
        if (t.part == part)
            return t;
    // A part without a row is reported with the whole preset's text.
    return kLoadTexts[0];
}

juce::String nameOf (const juce::File& f) { return f.getFileNameWithoutExtension(); }
} // namespace

bool PresetsPage::load (PresetPart part)
{
    // The file is tested on disk, which covers both no selection and a file deleted since the list
    // was read.
    const auto file = presets.selectedFile();
    if (! file.existsAsFile())
    {
        say ("CHOOSE A PRESET IN THE LIST FIRST");
        return false;
    }
    if (! processor.getPresetLoading().load (file, part))
    {
        say ("UNREADABLE FILE: " + file.getFileName());
        return false;
    }
    const auto& text = loadText (part);
    // Samples that could not be read do not fail the load; they are added to the message.
    const auto unread = unreadSamplesText (processor.getPresetLoading().unreadSamples(), TrackNamed::perSample);
    say (text.done + nameOf (file) + text.rest + unread);
    return true;
}

bool PresetsPage::save()
{
    // Asked before saving, because a first save may give the preset its file and change the
    // answer.
    const bool firstSave = processor.getPresets().currentPreset() == juce::File();
    auto outcome = Naming::done;
    const juce::File saved (processor.getPresetSaving().saveCurrent (&outcome));
    // Success is judged by the file on disk; outcome only selects the failure message.
    if (! saved.existsAsFile())
    {
        say (outcome == Naming::failed ? juce::String ("SAVE FAILED") : namingText (outcome, "SAVE FAILED"));
        return false;
    }
    // The rescan comes first so that the saved file is in the list when it is selected.
    rescanAfterWrite();
    presets.selectFile (saved);
    say ((firstSave ? "SAVED AS NEW FILE: " : "SAVED: ") + nameOf (saved));
    return true;
}

bool PresetsPage::saveAs()
{
    const auto typed = name.getText();
    auto& saving = processor.getPresetSaving();
    auto outcome = Naming::done;
    // A blank name, spaces included, asks for a new kit name instead of failing; any other text is
    // passed on as typed.
    const juce::File saved (typed.trim().isEmpty() ? saving.saveAsNewKit (&outcome) : saving.saveNamed (typed, &outcome));
    if (! saved.existsAsFile())
    {
        say (namingText (outcome, "SAVE FAILED"));
        return false;
    }
    rescanAfterWrite();
    showFileName (saved);
    say ("SAVED AS NEW FILE: " + nameOf (saved));
    return true;
}

bool PresetsPage::rename()
{
    const auto file = presets.selectedFile();
    if (! file.existsAsFile())
    {
        say ("NO FILE SELECTED");
        return false;
    }
    // Taken before the rename, both for the message and to refill the field on failure.
    const auto oldName = nameOf (file);
    auto outcome = Naming::done;
    const juce::File renamed (processor.getPresetSaving().rename (file, name.getText(), &outcome));
    if (! renamed.existsAsFile())
    {
        say (namingText (outcome, ""));
        // The typed name was not taken, so the field shows the file's real name again.
        name.setText (oldName, false);
        return false;
    }
    rescanAfterWrite();
    showFileName (renamed);
    const auto newName = nameOf (renamed);
    // Compares the resulting file's name, not the typed text, so a rename that ends at the same
    // name is reported as no change.
    say (newName == oldName ? "NAME UNCHANGED: " + oldName : "RENAMED: " + oldName + " -> " + newName);
    return true;
}
} // namespace tarvo::ui::project
