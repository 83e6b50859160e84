#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tarvo::ui
{
// The dark or light panel picture (3376 x 1864, two pixels per panel unit), decoded
// from its embedded runs when the framework's image cache no longer holds it; invalid
// when it does not load. Message thread.
juce::Image panelImage (bool dark);
} // namespace tarvo::ui
