#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tarvo::ui
{
// The dark or light panel picture (3376 x 1864, two pixels per panel unit),
// decoded once through the framework's image cache; invalid when it does not load.
juce::Image panelImage (bool dark);
} // namespace tarvo::ui
