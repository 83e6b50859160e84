#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::test
{
// The pointer's event at a point of a component, in its pixels, as the framework makes it.
inline juce::MouseEvent pointerEvent (juce::Component& c, juce::Point<float> pos,
                                      juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), pos, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
             now, pos, now, 1, false };
}
} // namespace tarvo::test
