#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace tarvo::ui
{
// One entry of the bar's preset menu.
struct PresetMenuEntry
{
    enum Kind : int { rename = 0, preset = 2, tidy = 4, newPreset = 5, import = 6, cancelImport = 7 };

    juce::String text;
    int kind = rename;
    int index = -1;          // a preset row's place in the preset list, else -1
    bool favourite = false;  // a preset row's mark
    juce::File file;         // a preset row's file: what its actions address
};

// The entries, the commands first whatever the number of presets: NEW PRESET, RENAME...,
// IMPORT PRESETS..., TIDY UP; then the favourites and the others (both in list order,
// numbered by their place in the whole list).
std::vector<PresetMenuEntry> presetMenuEntries (const juce::Array<juce::File>& presets,
                                                const std::function<bool (const juce::File&)>& isFavourite);

// What a preset row's star and its delete click do. The star's action gets the wanted
// mark and returns the mark the file holds afterwards, which the row then shows.
struct PresetRowActions
{
    std::function<bool (const juce::File&, bool favourite)> onStar;
    std::function<void (const juce::File&)> onDelete;
};

// The menu of the entries: item ids are the entry's place + 1; the commands on top (TIDY
// UP first, a separator below it, then the others), then the preset rows (StarRows), one
// separator between the favourites and the others, only when both exist. Up to kMenuFlatRows preset rows are listed in the menu itself; a
// group that does not fit in what is left goes into submenus of at least kMenuBlockRows
// rows each (about kMenuMaxBlocks of them at most), named by their first and last rows.
juce::PopupMenu buildPresetMenu (const std::vector<PresetMenuEntry>& entries, const juce::File& current,
                                 bool canRename, const PresetRowActions& actions);

constexpr int kMenuFlatRows = 24;
constexpr int kMenuBlockRows = 24;
constexpr int kMenuMaxBlocks = 16;

// The options the preset menu opens with: one column, scrolled when taller than the screen.
juce::PopupMenu::Options presetMenuOptions (juce::Component& field);

// A preset row of the menu: a star at the left, the label, a square when current. A
// click on the star (x <= 25) flips it and leaves the menu open; a click on the text
// chooses the row; a right click or ctrl+click asks to delete. Message thread.
class StarRow : public juce::PopupMenu::CustomComponent
{
public:
    static constexpr int kStarEdge = 25;

    StarRow (juce::String text, bool favourite, bool current);

    // What a click on the star (with its new state) and a delete click call.
    void setActions (std::function<bool (bool)> star, std::function<void()> remove);

    const juce::String& text() const noexcept { return label; }
    bool favourite() const noexcept { return starred; }
    bool current() const noexcept { return isCurrent; }

    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void getIdealSize (int& idealWidth, int& idealHeight) override;

private:
    juce::String label;
    bool starred, isCurrent;
    std::function<bool (bool)> onStar;
    std::function<void()> onDelete;
};
} // namespace tarvo::ui
