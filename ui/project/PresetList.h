#pragma once

#include "ui/project/ProjectTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tarvo::ui::project
{
// The PROJECT page's list of preset files: a list box named "presets" and its
// rows, numbered, the current preset marked. Keeps its selection by file when
// the files are replaced. Message thread.
class PresetList : private juce::ListBoxModel
{
public:
    // The current preset, asked for on each paint.
    explicit PresetList (std::function<juce::File()> currentPreset);
    ~PresetList() override;

    // What a click and a double click on a row do.
    void setRowActions (std::function<void (int row)> clicked, std::function<void (int row)> doubleClicked);

    juce::ListBox& box() noexcept { return list; }
    const juce::Array<juce::File>& files() const noexcept { return entries; }

    // Replaces the files; the row of the file selected before is selected again when it is still listed.
    void setFiles (const juce::Array<juce::File>& files);
    // -1 without a valid selection.
    int selectedRow() const;
    // The file of the selected row; the empty file without a valid selection.
    juce::File selectedFile() const;
    // Selects one row (clamped to the list), deselecting the others, scrolled into view.
    void selectRow (int row);
    // Selects the first row of that file; false (selection unchanged) when it is not listed.
    bool selectFile (const juce::File& file);
    void clearSelection() { list.deselectAllRows(); }
    // The selected row moved by `direction`, clamped to the list.
    void moveSelection (int direction);
    void recolour (const Theme& theme);

    // "  1  name", followed by "   <- current" for the current preset.
    static juce::String rowText (int row, const juce::File& file, bool current);

private:
    int getNumRows() override { return entries.size(); }
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;

    std::function<juce::File()> currentPreset;
    std::function<void (int row)> onClicked, onDoubleClicked;
    juce::Array<juce::File> entries;
    juce::ListBox list { "presets", this };
    Theme colours = Theme::of (true);
};
} // namespace tarvo::ui::project
