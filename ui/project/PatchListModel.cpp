/*
 * Paints the rows of a vector it does not own and passes the list's gestures on to hooks. Rows and
 * theme are read afresh at each call, so the vector must outlive the model, and the list has to be
 * told when its size changes. Gestures made before the hooks are set do nothing.
 */
#include "ui/project/PatchListModel.h"
#include "ui/TextFit.h"

namespace tarvo::ui::project
{
namespace
{
void call (const std::function<void (int)>& hook, int row)
{
    if (hook != nullptr)
        hook (row);
}
} // namespace

PatchListModel::PatchListModel (const std::vector<SoundEntry>& r, std::function<const Theme&()> t)
    : rows (r), theme (std::move (t))
{
}

void PatchListModel::setRowActions (RowAction selected, RowAction clicked, RowAction doubleClicked)
{
    rowSelected = std::move (selected);
    rowClicked = std::move (clicked);
    rowDoubleClicked = std::move (doubleClicked);
}

int PatchListModel::getNumRows() { return (int) rows.size(); }

void PatchListModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // A ListBox may ask for rows past the end of the data; those stay unpainted.
    if (! juce::isPositiveAndBelow (row, rows.size()))
        return;
    const auto& t = theme();
    if (selected)
        g.fillAll (t.ink);
    g.setColour (selected ? t.background : t.ink);
    g.setFont (projectFont (16.0f, true));
    drawLine (g, rows[(size_t) row].name, juce::Rectangle<int> (6, 0, std::max (width - 12, 0), std::max (height, 0)).toFloat(),
              juce::Justification::centredLeft);
}

void PatchListModel::selectedRowsChanged (int row) { call (rowSelected, row); }
void PatchListModel::listBoxItemClicked (int row, const juce::MouseEvent&) { call (rowClicked, row); }
void PatchListModel::listBoxItemDoubleClicked (int row, const juce::MouseEvent&) { call (rowDoubleClicked, row); }
} // namespace tarvo::ui::project
