#pragma once

#include "standalone/ManagerHold.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace tarvo::standalone
{
// The framework's standalone window with no title bar and no options button of
// its own. Whoever resizes it (its corner, the window manager), it asks once for
// the nearest size whose editor the editor allows. A window manager that holds it
// at a size of its own (maximised, or refusing the size asked) keeps the size it
// will give back, and the window shows the largest allowed editor that fits,
// centred on the window's background.
// Message thread.
class TarvoWindow : public juce::StandaloneFilterWindow
{
public:
    TarvoWindow (const juce::String& title, juce::PropertySet* settings);

    // Shows a message on the editor's bar.
    void say (const juce::String& message);

    void resized() override;
    void childBoundsChanged (juce::Component* child) override;

private:
    // The window's bounds brought to the nearest size the editor allows, in place.
    juce::Rectangle<int> allowedBounds();
    // Answers a size that no allowed editor fills.
    void leave (juce::Point<int> size, juce::Rectangle<int> allowed);
    // The content at the largest allowed size inside the window, centred.
    void layOutHeld();

    ManagerHold managerHold;
    // The last size outside the allowed ones the window asked to leave; asked again
    // at once, the window manager holds it there.
    juce::Point<int> leftSize;
    bool held = false, asking = false, layingOut = false;
};
} // namespace tarvo::standalone
