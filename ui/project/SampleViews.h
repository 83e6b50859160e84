#pragma once

#include "ui/project/ProjectLayout.h"
#include "ui/project/ProjectTheme.h"

class TarvoAudioProcessor;

namespace tarvo::ui::project
{
// The SAMPLES page's track view: title, column heads, the 16 track rows, the
// help lines and the chosen track's detail panel, read afresh from the processor.
void paintTrackView (juce::Graphics& g, const Theme& theme, const Layout& zones, TarvoAudioProcessor& processor);
// The bank view: title, head, the 48 slot rows and the chosen slot's detail panel.
void paintBankView (juce::Graphics& g, const Theme& theme, const Layout& zones, TarvoAudioProcessor& processor,
                    int chosenSlot);
} // namespace tarvo::ui::project
