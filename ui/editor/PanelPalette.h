#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's constant colours.
namespace tarvo::ui::palette
{
inline const juce::Colour kLedOn { 0xffff5a28 };     // lit LED and lit label
inline const juce::Colour kLampGreen { 0xff54e08a }; // PLAY lamp
inline const juce::Colour kLampRed { 0xffff4a28 };   // red lamp
inline const juce::Colour kAccent { 0xfffd4633 };    // the look's accent: the learn outline, step marks

// The LCD's glass and inks.
struct LcdColours
{
    juce::Colour glass { 0xfff3f3ef };
    juce::Colour bright { 0xff1b1d1c };
    juce::Colour dim { 0xff6c706c };
    juce::Colour glow { juce::Colour (0xff1b1d1c).withAlpha ((juce::uint8) 24) };
};
} // namespace tarvo::ui::palette
