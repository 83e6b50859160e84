#pragma once

#include "ui/editor/PictureCache.h"

#include <juce_graphics/juce_graphics.h>

namespace tarvo::ui
{
// Panel pictures the process keeps: both themes at the size shown and the whole
// pictures that larger sizes are scaled from.
constexpr int kKeptPanelPictures = 4;

// The panel pictures of every editor of the process, the last used kept. Message thread.
PictureCache& panelPictures();

// The dark or light panel picture (3376 x 1864, two pixels per panel unit), decoded
// from its embedded runs when the process's panel pictures no longer hold it; invalid
// when it does not load. Message thread.
juce::Image panelImage (bool dark);

// The same picture at w x h pixels: decoded straight to that size when it is no larger
// than the picture (each pixel the mean of the area it covers), else the picture
// scaled up. Kept among the process's panel pictures like the picture. Message thread.
juce::Image panelImageAt (bool dark, int w, int h);
} // namespace tarvo::ui
