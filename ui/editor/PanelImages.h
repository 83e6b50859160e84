#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tarvo::ui
{
// The dark or light panel picture (3376 x 1864, two pixels per panel unit), decoded
// from its embedded runs when the framework's image cache no longer holds it; invalid
// when it does not load. Message thread.
juce::Image panelImage (bool dark);

// The same picture at w x h pixels: decoded straight to that size when it is no larger
// than the picture (each pixel the mean of the area it covers), else the picture
// scaled up. Kept in the framework's image cache like the picture. Message thread.
juce::Image panelImageAt (bool dark, int w, int h);
} // namespace tarvo::ui
