#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui::project
{
class MidiPage;

// The rows of the MIDI profile list: built-in profiles dim, the current one
// marked; a double click loads a row.
// Message thread.
class ProfileListModel : public juce::ListBoxModel
{
public:
    explicit ProfileListModel (MidiPage& owner) : page (owner) {}

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;

    // The text of a row: its name, marked when it is the current profile.
    juce::String rowText (int row) const;

private:
    MidiPage& page;
};
} // namespace tarvo::ui::project
