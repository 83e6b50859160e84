#pragma once

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace tarvo::standalone
{
// The framework's standalone window with no title bar and no options button of
// its own. Whoever resizes it (its corner, the window manager, a maximise key),
// it ends at a size whose editor the editor allows, and lays the editor out in it.
// Message thread.
class TarvoWindow : public juce::StandaloneFilterWindow
{
public:
    TarvoWindow (const juce::String& title, juce::PropertySet* settings);

    void resized() override;

private:
    // The window's bounds brought to the nearest size the editor allows, in place.
    juce::Rectangle<int> allowedBounds();

    // The last size outside the allowed ones the window asked to leave; asked again
    // at once, it keeps it rather than fight a window manager that refuses.
    juce::Point<int> leftSize;
};
} // namespace tarvo::standalone
