/*
 * Gathers the colours of a panel picture in one aggregate and fills it twice, for a light and a
 * dark face. Drawing code that takes a Theme can switch the look without branching, because both
 * objects have the same fields in the same order.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

// The colours of a printed panel theme. The panel's background varies only
// from top to bottom, so a lit label can be erased by copying the panel beside it.
namespace panelart
{
struct Theme
{
    // Name of the PNG inside the output folder; the runs file takes the same name with its
    // extension changed, so panel_p2_clair.png goes with panel_p2_clair.runs. Two themes must not
    // share a name.
    const char* fileName;
    juce::Colour panelTop, panelBottom;   // the anodised face
    juce::Colour ink, inkDim, accent;     // printing
    juce::Colour groove, grooveLight;     // section lines
    juce::Colour capTop, capBottom, capRim, capShadow, capSymbol;
    juce::Colour accentCapTop, accentCapBottom; // transport and FUNCTION caps
    juce::Colour padTop, padBottom, padAltTop, padAltBottom;
    juce::Colour cellTop, cellBottom;
    juce::Colour socket, socketRim, lens;
    juce::Colour knobSkirt, knobTop, knobBottom, knobRim, scaleTick;
    juce::Colour bezel, bezelEdge, glass;
};

// Filled by position, one row for each field row of Theme. Nearly all fields have the same type,
// so a colour inserted or dropped midway shifts the later ones without a compile error. Values are
// alpha, red, green, blue: the cap shadow 0x50000000 is black at 80/255, about 31 percent.
inline const Theme kLight {
    "panel_p2_clair.png",
    juce::Colour (0xffe4e1da), juce::Colour (0xffd3cfc6),
    juce::Colour (0xff26282a), juce::Colour (0xff6d6e6c), juce::Colour (0xffd9481c),
    juce::Colour (0xffb9b4aa), juce::Colour (0xfff3f1ec),
    juce::Colour (0xff4a4d50), juce::Colour (0xff2f3133), juce::Colour (0xff1c1d1f), juce::Colour (0x50000000),
    juce::Colour (0xffe8e6e1),
    juce::Colour (0xffe46a3a), juce::Colour (0xffc4501f),
    juce::Colour (0xfff4f2ee), juce::Colour (0xffdcd8d0), juce::Colour (0xff9da3a6), juce::Colour (0xff858b8f),
    juce::Colour (0xff3b3e41), juce::Colour (0xff2a2c2e),
    juce::Colour (0xff2b2c2d), juce::Colour (0xff8f8a80), juce::Colour (0xff4a3b36),
    juce::Colour (0xff1f2022), juce::Colour (0xff55595c), juce::Colour (0xff303235), juce::Colour (0xff121314),
    juce::Colour (0xff3a3c3e),
    juce::Colour (0xff2a2c2e), juce::Colour (0xff121314), juce::Colour (0xfff3f3ef),
};

// Must follow the same field order as the light theme. Its cap shadow is stronger, 0x80 or about
// 50 percent.
inline const Theme kDark {
    "panel_p2_sombre.png",
    juce::Colour (0xff2b2d31), juce::Colour (0xff1d1e21),
    juce::Colour (0xffd9dcd6), juce::Colour (0xff8b8f8c), juce::Colour (0xffff6a36),
    juce::Colour (0xff121315), juce::Colour (0xff3a3d42),
    juce::Colour (0xff5b5f65), juce::Colour (0xff3c3f44), juce::Colour (0xff0c0d0e), juce::Colour (0x80000000),
    juce::Colour (0xffe2e4e0),
    juce::Colour (0xffe4622e), juce::Colour (0xffb8461a),
    juce::Colour (0xff6e737a), juce::Colour (0xff55595f), juce::Colour (0xff9a8c7c), juce::Colour (0xff7d7064),
    juce::Colour (0xff44474c), juce::Colour (0xff303236),
    juce::Colour (0xff0e0f10), juce::Colour (0xff4b4e53), juce::Colour (0xff3a2a24),
    juce::Colour (0xff0f1011), juce::Colour (0xff5e6268), juce::Colour (0xff35383c), juce::Colour (0xff0a0a0b),
    juce::Colour (0xff9a9e99),
    juce::Colour (0xff0d0e0f), juce::Colour (0xff000000), juce::Colour (0xfff3f3ef),
};
} // namespace panelart
