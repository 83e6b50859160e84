#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
// The framework's event loop, one pass: false when nothing was waiting.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace tarvo::test
{
// A top-level window holding an editor; it counts the close requests it is given.
struct EditorWindow : juce::DocumentWindow
{
    // The window goes on the desktop at the editor's size: one put there at the frame's least
    // size (128 by 128) and resized before it is shown may stay at that size under a window manager.
    explicit EditorWindow (juce::Component& editor) : juce::DocumentWindow ("TARVO", juce::Colours::black, 0, false)
    {
        setUsingNativeTitleBar (true);
        setContentNonOwned (&editor, true);
        addToDesktop();
        setVisible (true);
    }

    void closeButtonPressed() override { ++closeRequests; }

    int closeRequests = 0;
};

// Runs the event loop until it has nothing left to do (a bounded number of passes,
// far more than the few messages a tick posts).
inline void runUntilIdle()
{
    constexpr int kLoopPasses = 1000;
    for (int pass = 0; pass < kLoopPasses && juce::dispatchNextMessageOnSystemQueue (true); ++pass)
    {
    }
}
} // namespace tarvo::test
