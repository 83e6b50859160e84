#pragma once

#include "project/SoundEntry.h"
#include "ui/project/ProjectTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace tarvo::ui::project
{
// The patch list's rows: each patch's name, the selected row inverted, in the
// theme of the moment; the list's gestures go to the hooks. Message thread.
class PatchListModel : public juce::ListBoxModel
{
public:
    PatchListModel (const std::vector<SoundEntry>& rows, std::function<const Theme&()> theme);

    using RowAction = std::function<void (int row)>;
    // What a selection change, a click and a double click on a row do.
    void setRowActions (RowAction selected, RowAction clicked, RowAction doubleClicked);

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void selectedRowsChanged (int row) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;

private:
    const std::vector<SoundEntry>& rows;
    std::function<const Theme&()> theme;
    RowAction rowSelected, rowClicked, rowDoubleClicked;
};
} // namespace tarvo::ui::project
