#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <optional>

namespace tarvo::test
{
// A private Xvfb display for end-to-end tests: starts the server, launches an
// app on it, finds its window, clicks, takes screenshots and closes the window
// as a window manager would. Every wait is bounded; a failure says what failed.
class XDisplaySession
{
public:
    XDisplaySession();
    ~XDisplaySession();

    bool start();
    bool launch (const juce::File& app);
    // The screen rectangle of the first visible window with exactly this name.
    std::optional<juce::Rectangle<int>> waitForWindow (const juce::String& name);
    juce::Image screenshot();
    bool click (juce::Point<int> screenPoint);
    bool moveTo (juce::Point<int> screenPoint);
    // Types text into the window that has the keyboard focus, a key every 20 ms.
    bool type (const juce::String& text);
    // Presses and releases one key by its X name ("Down", "Return").
    bool key (const juce::String& name);
    // Asks the window to close (WM_DELETE_WINDOW), as the window's close box does.
    bool closeWindow();
    bool waitForExit();
    const juce::String& failure() const noexcept { return why; }

private:
    bool startServer (int displayNumber);
    bool internWindowManagerAtoms();
    juce::StringArray onDisplay (const juce::StringArray& command) const;
    bool run (const juce::StringArray& command, juce::String* output = nullptr);
    bool fail (const juce::String& text);

    std::unique_ptr<juce::ChildProcess> server, app;
    juce::String display, windowId, why;
    juce::File scratch;
};
} // namespace tarvo::test
