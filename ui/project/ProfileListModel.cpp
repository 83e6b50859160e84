/*
 * Feeds a list box with the MIDI page's profiles without keeping a copy: names, marks and colours
 * are read from the page at each call, and a double click hands the row number back to it.
 */
#include "ui/project/ProfileListModel.h"

#include "ui/project/MidiPage.h"
#include "ui/project/ProjectTheme.h"
#include "ui/TextFit.h"

namespace tarvo::ui::project
{
int ProfileListModel::getNumRows() { return (int) page.profiles().size(); }

juce::String ProfileListModel::rowText (int row) const
{
    // The row is not checked here, so callers must pass a valid one, as paintListBoxItem does.
    const auto& name = page.profiles()[(size_t) row].name;
    return name == page.currentProfile() ? name + "   <- current" : name;
}

void ProfileListModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (row < 0 || row >= getNumRows())
        return;
    const auto& t = page.theme();
    // Selection overrides the dimming of built-in profiles.
    if (selected)
    {
        g.fillAll (t.ink);
        g.setColour (t.background);
    }
    else
        g.setColour (page.profiles()[(size_t) row].builtIn ? t.dim : t.ink);
    g.setFont (projectFont (16.0f, true));
    drawLine (g, rowText (row), juce::Rectangle<int> (6, 0, width - 12, height).toFloat(), juce::Justification::centredLeft);
}

void ProfileListModel::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    page.loadRow (row);
}
} // namespace tarvo::ui::project
