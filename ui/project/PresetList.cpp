/*
 * Shows an array of preset files as rows of a JUCE list box and passes clicks on to callbacks.
 * Rows are indices into that array, so replacing it goes through setFiles, which tells the box to
 * count its rows again and carries the selection over by file. Selecting by file or by a step ends
 * in selectRow, which clamps the row and scrolls to it.
 */
#include "ui/project/PresetList.h"

#include "ui/project/ChildLooks.h"
#include "ui/TextFit.h"

namespace tarvo::ui::project
{
PresetList::PresetList (std::function<juce::File()> current) : currentPreset (std::move (current))
{
    setUpList (list);
    colourList (list, colours);
}

// Detaches the model before the members are destroyed, so the box cannot ask a half-destroyed
// object for its rows.
PresetList::~PresetList() { list.setModel (nullptr); }

void PresetList::setRowActions (std::function<void (int)> clicked, std::function<void (int)> doubleClicked)
{
    onClicked = std::move (clicked);
    onDoubleClicked = std::move (doubleClicked);
}

void PresetList::setFiles (const juce::Array<juce::File>& files)
{
    if (files == entries)
        return; // the same rows: nothing to lay out or repaint
    // Read before entries is replaced, because the selected row number means this file only in the
    // old array.
    const auto kept = selectedFile();
    entries = files;
    list.updateContent();
    // Without the deselection the box could keep its old row number, which may now belong to
    // another file.
    if (kept == juce::File() || ! selectFile (kept))
        list.deselectAllRows();
    list.repaint();
}

int PresetList::selectedRow() const
{
    const int row = list.getSelectedRow();
    return juce::isPositiveAndBelow (row, entries.size()) ? row : -1;
}

juce::File PresetList::selectedFile() const
{
    const int row = selectedRow();
    return row < 0 ? juce::File() : entries[row];
}

void PresetList::selectRow (int row)
{
    // With 5 files row 7 becomes 4 and row -3 becomes 0. For an empty list the max keeps the upper
    // limit at 0, never below the lower one.
    row = juce::jlimit (0, std::max (entries.size(), 1) - 1, row);
    list.selectRow (row, false, true);
    list.scrollToEnsureRowIsOnscreen (row);
}

bool PresetList::selectFile (const juce::File& file)
{
    const int row = entries.indexOf (file);
    if (row < 0)
        return false;
    selectRow (row);
    return true;
}

// Without a selection the box reports -1, so a step of 1 or of -1 both end on row 0.
void PresetList::moveSelection (int direction) { selectRow (list.getSelectedRow() + direction); }

void PresetList::recolour (const Theme& theme)
{
    colours = theme;
    colourList (list, theme);
}

juce::String PresetList::rowText (int row, const juce::File& file, bool current)
{
    return juce::String (row + 1).paddedLeft (' ', 3) + "  " + file.getFileNameWithoutExtension()
           + (current ? "   <- current" : "");
}

void PresetList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // JUCE may ask for rows past the end to fill the visible area; those stay blank.
    if (! juce::isPositiveAndBelow (row, entries.size()))
        return;
    const auto& file = entries.getReference (row);
    const bool current = currentPreset != nullptr && file == currentPreset();
    if (selected)
        g.fillAll (colours.ink);
    g.setColour (selected ? colours.background : current ? colours.ink : colours.dim);
    g.setFont (projectFont (16.0f, true));
    drawLine (g, rowText (row, file, current), juce::Rectangle<int> (6, 0, std::max (width - 12, 0), std::max (height, 0)).toFloat(),
              juce::Justification::centredLeft);
}

void PresetList::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    if (onClicked != nullptr)
        onClicked (row);
}

void PresetList::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    if (onDoubleClicked != nullptr)
        onDoubleClicked (row);
}
} // namespace tarvo::ui::project
