#pragma once

#include "ui/project/ProjectButtons.h"
#include "ui/project/ProjectPages.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace tarvo::ui::project
{
// Where everything of the project window goes at one size, in window pixels.
// Sizes are cut off the sides of rectangles, each cut clamped to what is left,
// so nothing gets a negative size. Rectangles of pages other than the shown
// one stay empty, except the SONG and SAMPLES strips and the SAMPLES rows.
struct Layout
{
    using Rect = juce::Rectangle<int>;

    Rect tabBand;
    std::array<Rect, kPages> tabs {}; // by page
    Rect status;                      // the status text, right of the tabs
    Rect pageArea;                    // below the tab band
    Rect strip;                       // the bottom strip of the page area
    Rect body;                        // the page area above the strip and its gap
    Rect content;                     // body of PROJECT, SHORTCUTS and MIDI, below a caption line
    std::array<Rect, kButtonCount> buttons {}; // by table index

    // SAMPLES.
    Rect sampleList, sampleDetail;
    std::array<Rect, 16> sampleRows {};
    std::array<Rect, 48> bankRows {};

    // SHORTCUTS.
    Rect keyboardPlate;

    // MIDI.
    Rect profileList, profileName, midiInfo;

    // PROJECT.
    Rect presetColumn, patternColumn, soundColumn;
    Rect presetList, nameField, patchHeader, sources, soundList;
    bool patchSummary = false; // room for the save summary above the patch header
    std::array<Rect, 128> patternCells {}; // only the shown bank's 16
    std::array<Rect, 16> trackCells {};

    const Rect& button (const juce::String& id) const;
};

// The layout of a window of that size showing `shown`; bankShown (0..7) is the
// pattern bank on the pads.
Layout layOut (int width, int height, Page shown, int bankShown);

// The window's size in the editor's opening size. A smaller window is laid out
// at (at least) this size and drawn scaled down alike both ways, so nothing
// squeezes; a larger one is laid out at its own size.
constexpr int kOpeningWidth = 1188, kOpeningHeight = 655;
// Window pixels per layout pixel: 1 at the opening size and above.
float sheetScale (int width, int height);
} // namespace tarvo::ui::project
