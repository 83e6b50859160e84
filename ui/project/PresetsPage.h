#pragma once

#include "project/PresetLibrary.h"
#include "ui/project/FolderWatch.h"
#include "ui/project/PageExport.h"
#include "ui/project/PatchBrowser.h"
#include "ui/project/PresetList.h"
#include "ui/project/PresetsTexts.h"
#include "ui/project/ProjectPage.h"

#include <vector>

class TarvoAudioProcessor;

namespace tarvo::ui
{
class ProjectWindow;
}

namespace tarvo::ui::project
{
// The PROJECT page: the preset list and what to load from it, the patterns and
// tracks of the bank shown, saving, renaming, the pattern export, and the patch
// browser in its third column.
// Message thread.
class PresetsPage : public ProjectPage
{
public:
    explicit PresetsPage (ProjectWindow& window);
    ~PresetsPage() override;

    void layout (const Layout& zones, bool shown) override;
    void paint (juce::Graphics& g, const Theme& theme) override;
    void click (juce::Point<int> point) override;
    void opened() override;
    void closing() override;
    void tick() override;
    void themeChanged (const Theme& theme) override;
    void moveSelection (int direction) override;
    void sideArrow (int direction) override;
    void trackChanging (int track) override;
    bool paintButton (juce::Graphics& g, const Theme& theme, const juce::String& id, juce::Rectangle<int> zone,
                      const juce::String& label) override;

    // The page's operations; each shows its outcome on the status line and
    // returns whether it worked.
    bool load (PresetPart part);
    bool save();
    bool saveAs();
    bool rename();
    // Starts the pattern export; its outcome is shown once a tick sees it end.
    bool startExport();

    // The clock the folder times are judged by.
    void setClock (std::function<juce::Time()> c) { clock = std::move (c); }

    // Lists the preset and sound folders again when their modification time
    // moved since the last listing (or is too recent to tell), or when a write asked for it.
    void rescan();
    // Makes the next rescan list the folders whatever their times, and runs it.
    void rescanAfterWrite();
    // Copies the selected preset's name into the name field when the selection moved.
    void followSelection();
    // When the current preset changed since the page last saw it (a load, UNDO or REDO,
    // a host's load, the bar's browsing), selects its row and shows its name in the
    // name field, as after a load and as opening the page does; no preset: no row, an empty field.
    void followCurrentPreset();

    // The texts the page draws.
    const PresetsTexts& pageTexts() const noexcept { return texts; }
    PresetList& presetList() noexcept { return presets; }
    juce::TextEditor& nameField() noexcept { return name; }
    PatchBrowser& patchBrowser() noexcept { return patches; }
    PageExport& patternExport() noexcept { return exporter; }
    // UP, DOWN and the arrow keys move in the preset list (else in the patch list).
    bool presetsActive() const noexcept { return presetsFirst; }

private:
    // A button's action, marked with the page that set it.
    struct Action
    {
        PresetsPage* page;
        void (*run) (PresetsPage&);
        void operator()() const { run (*page); }
    };
    struct ButtonAction
    {
        const char* id;
        void (*run) (PresetsPage&);
    };
    static const std::vector<ButtonAction>& buttonActions();

    void say (const juce::String& text);
    // Lists the preset folder again when the folders' times call for it.
    FolderWatch::Verdict relist();
    // Sets the actions of the page's buttons; the destructor takes back those still its own.
    void wireButtons();
    // UP and DOWN of the preset list.
    void stepPresets (int direction);
    void showFileName (const juce::File& file);
    // Selects the current preset's row and shows its name; none listed: no row, and
    // the name only of a preset file that exists.
    void showCurrentPreset (const juce::File& current);
    void paintTopLines (juce::Graphics& g, const Theme& theme);
    void paintPatternCells (juce::Graphics& g, const Theme& theme, const Layout& zones);
    void paintTrackCells (juce::Graphics& g, const Theme& theme, const Layout& zones);
    void paintSaveColumn (juce::Graphics& g, const Theme& theme, const Layout& zones);
    void paintSummary (juce::Graphics& g, const Theme& theme, const Layout& zones);

    ProjectWindow& window;
    TarvoAudioProcessor& processor;
    PresetList presets;
    PresetsTexts texts { processor, presets };
    juce::TextEditor name { "nom" };
    PatchBrowser patches;
    PageExport exporter;
    FolderWatch folders;
    std::function<juce::Time()> clock = [] { return juce::Time::getCurrentTime(); };
    int followedRow = -2; // the preset row last copied into the name field; -2 none
    juce::File followedPreset; // the current preset as the page last followed it
    bool presetsFirst = false;
};
} // namespace tarvo::ui::project
