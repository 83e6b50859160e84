#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>
#include <optional>

struct _XDisplay;

namespace tarvo::test
{
class ServerProcess;

// A private Xvfb display for end-to-end tests: starts the server, launches an
// app on it, finds its window, clicks, takes screenshots and closes the window
// as a window manager would; a test that needs one starts a real window manager
// (openbox) beside the app. Every wait asks again until what it waits for holds,
// within a bound that a machine with every core busy keeps; a failure says what
// failed. When the test has failed, the session keeps one picture beside the test
// log as it ends (the last screenshot taken, else the screen), then ends its server,
// which removes its lock and socket.
class XDisplaySession
{
public:
    XDisplaySession();
    ~XDisplaySession();

    // Starts a server whose screen has this size.
    bool start (juce::Point<int> screen = { 2560, 1600 });
    // Starts the display and has this process's windows shown on it; the framework's
    // connection to it is closed before the display ends.
    bool startForThisProcess();
    // Starts openbox on the display and waits until it manages windows.
    bool startWindowManager();
    bool launch (const juce::File& app);
    // The screen rectangle of the first visible window with exactly this name.
    std::optional<juce::Rectangle<int>> waitForWindow (const juce::String& name);
    // The screen rectangle of the window waitForWindow found, as it is now.
    std::optional<juce::Rectangle<int>> windowBounds();
    // Asks the window manager to give that window a size, as a maximise key or a
    // tiling layout does.
    bool resizeWindow (juce::Point<int> size);
    // Asks the window manager to maximise that window or to give it back its size,
    // as a maximise key does (_NET_WM_STATE, both directions).
    bool setMaximised (bool maximised);
    // Asks again until the condition holds; else fails with the text.
    bool waitUntil (const std::function<bool()>& condition, const juce::String& failureText);
    // Takes screenshots until `wrongIn` finds nothing wrong in one: empty, else what
    // was wrong in the last one.
    juce::String untilAShotShows (const std::function<juce::String (const juce::Image&)>& wrongIn);
    juce::Image screenshot();
    bool click (juce::Point<int> screenPoint);
    bool moveTo (juce::Point<int> screenPoint);
    // Sets the server's keyboard map by layout name ("fr"), as setxkbmap does.
    bool setKeyboardLayout (const juce::String& layout);
    // Turns the server's key repeat on (the X default: 660 ms delay, 25 repeats a second) or
    // off, as xset r on / off does, and reads it back.
    bool setKeyRepeat (bool on);
    // The key presses that the window with the keyboard focus is sent from now on, counted
    // as the server sends them: a held key's repeats are presses of its own.
    class KeyWatch
    {
    public:
        explicit KeyWatch (XDisplaySession& session);
        ~KeyWatch();
        // The presses of the key of an X key symbol name seen so far; -1 when nothing is watched.
        int presses (const juce::String& keysym);

    private:
        _XDisplay* display = nullptr;
        int counted[256] {};
    };
    // Presses the key of an X key symbol name ("eacute"), holds it so many
    // milliseconds and lets it go, in one xdotool run.
    bool tapKey (const juce::String& keysym, int holdMs);
    // Presses or lets go of the key of an X key symbol name, or of the first mouse button.
    bool keyDown (const juce::String& keysym);
    bool keyUp (const juce::String& keysym);
    bool mouseDown();
    bool mouseUp();
    // Types text into the window that has the keyboard focus, a key every 20 ms.
    bool type (const juce::String& text);
    // Presses and releases one key by its X name ("Down", "Return").
    bool key (const juce::String& name);
    // Another program's window (xmessage) on the display, shown and managed; its id.
    std::optional<unsigned long> showOtherProgram();
    // Asks the window manager to activate a window, which then has the keyboard focus.
    bool activateWindow (unsigned long window);
    // Unmaps or maps a window, as xdotool does; done on the server when it returns.
    bool unmapWindow (unsigned long window);
    bool mapWindow (unsigned long window);
    // Asks the window to close (WM_DELETE_WINDOW), as the window's close box does.
    bool closeWindow();
    // The same for a window given by its id; the server has sent the request when it returns.
    bool closeWindow (unsigned long window);
    bool waitForExit();
    const juce::String& failure() const noexcept { return why; }
    // The display's name (":93"), once started.
    const juce::String& displayName() const noexcept { return display; }

private:
    bool startServer (int displayNumber, juce::Point<int> screen);
    bool internWindowManagerAtoms();
    // Whether a window manager announces itself on the root window.
    bool windowManagerRuns() const;
    juce::StringArray onDisplay (const juce::StringArray& command) const;
    bool run (const juce::StringArray& command, juce::String* output = nullptr);
    // A screenshot by scrot, invalid when it failed.
    juce::Image grab();
    bool sendMessage (unsigned long window, const char* type, bool toManager,
                      const std::function<void (_XDisplay*, long*)>& fill);
    bool fail (const juce::String& text);
    // Writes the last screenshot, else the screen, under the test's name; says where.
    juce::String keepPicture();

    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<juce::ChildProcess> windowManager, app, otherProgram;
    juce::String display, windowId, why;
    juce::Image lastShot;
    bool usedByThisProcess = false;
    juce::File scratch;
};
} // namespace tarvo::test
