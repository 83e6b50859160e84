/*
 * Runs a private X server and the programs on it for end-to-end tests. start takes a free display,
 * waits until its server answers and makes the atoms an app looks for; after that, input, window
 * lookup and screenshots go through command-line tools run with DISPLAY set, while window
 * messages, key repeat and key counting open Xlib connections of their own. waitForWindow stores
 * the window id that windowBounds, resizeWindow, setMaximised and the plain closeWindow use, so it
 * comes before them. Steps report through fail, which keeps the text and returns false. The
 * destructor takes everything down, clients before the server.
 */
#include <gtest/gtest.h>
#include <thread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// The framework's X11 declarations, for its connection of this process.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/XKBlib.h>

#include "support/XDisplaySession.h"

#include "support/ServerProcess.h"

namespace tarvo::test
{
namespace
{
constexpr int kCommandMs = 20000;
constexpr int kWindowTries = 600, kTryPauseMs = 100; // a slow machine may take a minute to map the window
// The first number tried lies from 90 to 489, which spreads sessions that run at once; with ten
// tries the highest display is 498.
constexpr int kFirstDisplay = 90, kDisplaySpread = 400, kDisplayTries = 10;
// What the app answers (a resize, a repaint, a key, its exit), with every core busy: seconds
// at worst. Waits end as soon as the answer shows; the bound only ends a wait for one never given.
constexpr juce::uint32 kAnswerMs = 60000;
constexpr int kServerEndMs = 10000;
constexpr int kKeyPressEvent = 2; // X's KeyPress: the framework takes that name for its own class

juce::String findTool (const char* name)
{
    // Falls back to /usr/bin when PATH is unset. An empty result lets the caller name the missing
    // tool before it tries to run it.
    for (const auto& dir : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin"), ":", ""))
        if (juce::File (dir).getChildFile (name).existsAsFile())
            return juce::File (dir).getChildFile (name).getFullPathName();
    return {};
}

void pause() { std::this_thread::sleep_for (std::chrono::milliseconds (kTryPauseMs)); }

// A display is taken while its lock names a live process, or while its socket has
// no lock; a killed server's lock and socket are stale, and the new server clears them.
bool displayTaken (const juce::File& lock, const juce::File& socket)
{
    if (! lock.exists())
        return socket.exists();
    const int pid = lock.loadFileAsString().trim().getIntValue();
    // Signal 0 is not delivered and only asks whether the pid exists; EPERM means it does, under
    // another user. A lock without a readable number gives 0 and counts as taken, as its server
    // may be writing it at this moment.
    return pid <= 0 || ::kill (pid, 0) == 0 || errno == EPERM;
}

// Whether the display's lock names this server: two sessions that both found the
// display free race for it, and only one server wins.
bool lockedBy (const juce::File& lock, pid_t server)
{
    return server > 0 && lock.loadFileAsString().trim().getIntValue() == (int) server;
}

// The running test's name as a file name: a parameterised test's holds "/".
juce::String testFileName()
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // There is no current test outside a test's run, for instance in a suite's shared set-up.
    if (test == nullptr)
        return "screen";
    const auto name = juce::String (test->test_suite_name()) + "." + test->name();
    return juce::File::createLegalFileName (name.replaceCharacter ('/', '-'));
}

// Whether a server listens on the socket: a killed server's socket file refuses.
bool listening (const juce::File& socket)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const auto path = socket.getFullPathName();
    // sun_path is a small fixed array. The byte count leaves out the terminator that strcpy also
    // writes, so an equal length is already too long.
    if ((size_t) path.getNumBytesAsUTF8() >= sizeof (address.sun_path))
        return false;
    std::strcpy (address.sun_path, path.toRawUTF8());
    const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
    const bool connected = fd >= 0 && ::connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0;
    if (fd >= 0)
        ::close (fd);
    return connected;
}
} // namespace

// createTempFile only picks an unused name; the folder has to be made before grab can write into
// it.
XDisplaySession::XDisplaySession() : scratch (juce::File::createTempFile ("xsession")) { scratch.createDirectory(); }

// The order matters: the picture needs a living server, this process's connection has to close
// before its display goes, and the scratch folder goes last because grab writes there.
XDisplaySession::~XDisplaySession()
{
    if (::testing::Test::HasFailure() && display.isNotEmpty())
        std::cout << "Kept " << keepPicture() << std::endl;
    if (usedByThisProcess)
        juce::XWindowSystem::deleteInstance(); // a connection left open dies with the display and ends the process
    for (auto* child : { app.get(), otherProgram.get(), windowManager.get() })
        if (child != nullptr && child->isRunning())
            child->kill();
    if (server != nullptr)
        server->end (kServerEndMs);
    scratch.deleteRecursively();
}

// Returns false in every case, so a step can record and return in one expression, as in "ok ||
// fail (text)". A later failure replaces the text and a success does not clear it, so the text
// only means something right after a step that failed.
bool XDisplaySession::fail (const juce::String& text)
{
    why = text;
    return false;
}

juce::String XDisplaySession::keepPicture()
{
    const auto picture = lastShot.isValid() ? lastShot : grab();
    if (! picture.isValid())
        return "no picture of the screen";
    const auto folder = juce::File (TARVO_TEST_PICTURES_DIR);
    if (! folder.createDirectory())
        return "no folder for the screen's picture at " + folder.getFullPathName();
    // Adds a number when the test has already left a picture, so an earlier one is not
    // overwritten.
    const auto file = folder.getNonexistentChildFile (testFileName(), ".png", false);
    juce::FileOutputStream out (file);
    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (picture, out))
        return "the screen's picture could not be written to " + file.getFullPathName();
    return "the screen: " + file.getFullPathName();
}

bool XDisplaySession::start (juce::Point<int> screen)
{
    for (const char* tool : { "Xvfb", "xdotool", "scrot", "setxkbmap" })
        if (findTool (tool).isEmpty())
            return fail (juce::String (tool) + " is not installed (scripts/setup installs it)");
    // Display 0 is left alone: headless processes fall back to it when DISPLAY is unset.
    const int first = kFirstDisplay + (int) (juce::Random::getSystemRandom().nextInt (kDisplaySpread));
    // Stops at the first number whose server comes up. display is set only then, so an empty one
    // tells that every try failed.
    for (int n = first; n < first + kDisplayTries && display.isEmpty(); ++n)
        if (startServer (n, screen))
            display = ":" + juce::String (n);
    if (display.isEmpty())
        return fail ("Xvfb did not start on any of displays " + juce::String (first) + " to "
                     + juce::String (first + kDisplayTries - 1));
    return internWindowManagerAtoms();
}

bool XDisplaySession::startForThisProcess()
{
    if (! start())
        return false;
    // The framework reads DISPLAY when it makes its connection and then keeps it, so setting the
    // variable afterwards would not move this process's windows. Call this before anything here
    // opens a window.
    if (juce::XWindowSystem::getInstanceWithoutCreating() != nullptr)
        return fail ("this process already has a connection to a display");
    usedByThisProcess = true;
    setenv ("DISPLAY", display.toRawUTF8(), 1);
    return true;
}

juce::StringArray XDisplaySession::onDisplay (const juce::StringArray& command) const
{
    // The test's own process stays off the display: only the tools and the app use it.
    juce::StringArray full { "env", "DISPLAY=" + display };
    // env sets the variable and then replaces itself with the command, so killing the child
    // process reaches the program itself.
    full.addArray (command);
    return full;
}

bool XDisplaySession::startServer (int n, juce::Point<int> screen)
{
    const auto socket = juce::File ("/tmp/.X11-unix").getChildFile ("X" + juce::String (n));
    const juce::File lock ("/tmp/.X" + juce::String (n) + "-lock");
    if (displayTaken (lock, socket))
        return false;
    server = std::make_unique<ServerProcess>();
    const auto geometry = juce::String (screen.x) + "x" + juce::String (screen.y) + "x24";
    // With -noreset the server keeps its state when its last client leaves. The atoms and the
    // keyboard map are set over connections that close again, and a reset would drop them.
    if (! server->start ({ "Xvfb", ":" + juce::String (n), "-screen", "0", geometry, "-nolisten", "tcp", "-noreset" }))
        return false;
    // Both signs are needed: the lock shows that this server won the display, the socket that
    // clients can connect. A server that lost the race exits, which ends the loop before its 600
    // tries of 100 ms are used up.
    for (int i = 0; i < kWindowTries && server->isRunning(); ++i, pause())
        if (lockedBy (lock, server->pid()) && listening (socket))
            return true;
    server->end (kServerEndMs);
    return false;
}

bool XDisplaySession::run (const juce::StringArray& command, juce::String* output)
{
    juce::ChildProcess p;
    if (! p.start (onDisplay (command), juce::ChildProcess::wantStdOut))
        return fail ("could not run " + command[0]);
    // The output is read to its end before the wait, so a command that writes a lot cannot block
    // on a full pipe. Only standard output is caught, which keeps a tool's warnings out of the ids
    // and geometry parsed from it.
    const auto text = p.readAllProcessOutput();
    if (! p.waitForProcessToFinish (kCommandMs))
    {
        p.kill();
        return fail (command.joinIntoString (" ") + " did not finish");
    }
    if (output != nullptr)
        *output = text;
    // An exit code other than 0 is a failure. The window searches rely on this: xdotool search
    // exits with 1 when nothing matches. output has been filled by then in either case.
    return p.getExitCode() == 0 || fail (command.joinIntoString (" ") + " failed: " + text);
}

bool XDisplaySession::startWindowManager()
{
    if (findTool ("openbox").isEmpty())
        return fail ("openbox is not installed (scripts/setup installs it)");
    windowManager = std::make_unique<juce::ChildProcess>();
    // Flags of 0 discard the program's output, so nothing has to read it while it runs.
    if (! windowManager->start (onDisplay ({ "openbox" }), 0))
        return fail ("could not start openbox");
    // A started process has not yet taken the display, so the wait also asks for the mark that a
    // manager puts on the root window.
    return waitUntil ([this] { return windowManager->isRunning() && windowManagerRuns(); },
                      "openbox did not take the display " + display);
}

bool XDisplaySession::windowManagerRuns() const
{
    auto* d = XOpenDisplay (display.toRawUTF8());
    if (d == nullptr)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    // The call also returns Success for a property that does not exist, so the item count decides.
    const bool found = XGetWindowProperty (d, DefaultRootWindow (d), XInternAtom (d, "_NET_SUPPORTING_WM_CHECK", False), 0,
                                           1, False, XA_WINDOW, &type, &format, &items, &left, &data)
                           == Success
                       && items == 1;
    if (data != nullptr)
        XFree (data);
    XCloseDisplay (d);
    return found;
}

bool XDisplaySession::waitUntil (const std::function<bool()>& condition, const juce::String& failureText)
{
    // The condition is asked before the clock, so it is asked at least once even if the machine
    // stalls. A condition that calls run may leave its own text behind; at the end of the bound
    // failureText replaces it.
    for (const auto end = juce::Time::getMillisecondCounter() + kAnswerMs;; pause())
    {
        if (condition())
            return true;
        if (juce::Time::getMillisecondCounter() > end)
            return fail (failureText);
    }
}

juce::String XDisplaySession::untilAShotShows (const std::function<juce::String (const juce::Image&)>& wrongIn)
{
    juce::String wrong = "no screenshot";
    // There is no pause here because screenshot pauses itself when it gets no picture. Such a try
    // leaves wrong as it was, so the caller gets the verdict on the last picture that was judged,
    // or "no screenshot" when there was none.
    for (const auto end = juce::Time::getMillisecondCounter() + kAnswerMs; juce::Time::getMillisecondCounter() <= end;)
        if (const auto shot = screenshot(); shot.isValid() && (wrong = wrongIn (shot)).isEmpty())
            return {};
    return wrong;
}

bool XDisplaySession::launch (const juce::File& file)
{
    app = std::make_unique<juce::ChildProcess>();
    return app->start (onDisplay ({ file.getFullPathName() }), 0) || fail ("could not start " + file.getFullPathName());
}

std::optional<juce::Rectangle<int>> XDisplaySession::waitForWindow (const juce::String& name)
{
    for (int i = 0; i < kWindowTries; ++i, pause())
    {
        // An app that has exited will show no window, so the wait ends at once. app is null when
        // the session did not launch one. The comma runs fail for its text and then returns
        // nothing.
        if (app != nullptr && ! app->isRunning())
            return fail ("the app exited before showing its window"), std::nullopt;
        juce::String ids;
        // xdotool reads the name as a regular expression; the anchors make it match the whole
        // title and not a part of it.
        if (! run ({ "xdotool", "search", "--onlyvisible", "--name", "^" + name + "$" }, &ids))
            continue; // no such window yet
        // The search prints one id per line and the first is taken. A window that has no size yet
        // is asked about again on the next try.
        windowId = juce::StringArray::fromLines (ids.trim())[0];
        if (const auto r = windowBounds(); r && ! r->isEmpty())
            return r;
    }
    return fail ("no visible window named " + name + " after " + juce::String (kWindowTries * kTryPauseMs) + " ms"),
           std::nullopt;
}

std::optional<juce::Rectangle<int>> XDisplaySession::windowBounds()
{
    juce::String shell;
    if (windowId.isEmpty() || ! run ({ "xdotool", "getwindowgeometry", "--shell", windowId }, &shell))
        return std::nullopt;
    juce::StringPairArray v;
    // The tool prints lines such as "WIDTH=800", which are split at the first "=". A key that is
    // absent reads as 0, so a reply without a size gives an empty rectangle, which waitForWindow
    // does not accept.
    for (const auto& line : juce::StringArray::fromLines (shell))
        v.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));
    return juce::Rectangle<int> (v["X"].getIntValue(), v["Y"].getIntValue(), v["WIDTH"].getIntValue(), v["HEIGHT"].getIntValue());
}

bool XDisplaySession::resizeWindow (juce::Point<int> size)
{
    // Without --sync this returns once the request is made, not once the window has its new size;
    // wait on windowBounds for that.
    return run ({ "xdotool", "windowsize", windowId, juce::String (size.x), juce::String (size.y) });
}

juce::Image XDisplaySession::screenshot()
{
    auto image = grab();
    if (image.isValid())
        lastShot = image;
    else
        pause(); // a screenshot of a server still busy: the caller tries again
    return image;
}

juce::Image XDisplaySession::grab()
{
    // scrot's exit code is not looked at: a file that is missing or unreadable loads as an invalid
    // image, which is how callers learn of a failure. The file goes at once, so repeated shots do
    // not pile up.
    const auto file = scratch.getNonexistentChildFile ("shot", ".png");
    juce::ChildProcess scrot;
    if (! scrot.start (onDisplay ({ "scrot", file.getFullPathName() }), 0) || ! scrot.waitForProcessToFinish (kCommandMs))
        return {};
    auto image = juce::ImageFileFormat::loadFrom (file);
    file.deleteFile();
    return image;
}

bool XDisplaySession::click (juce::Point<int> p)
{
    // The move waits for the pointer to arrive, so the press lands at p and not where the pointer
    // was.
    return moveTo (p) && run ({ "xdotool", "click", "1" });
}

bool XDisplaySession::moveTo (juce::Point<int> p)
{
    return run ({ "xdotool", "mousemove", "--sync", juce::String (p.x), juce::String (p.y) });
}

// The map must hold: on a server that resets when its last client leaves, the map goes
// back to its default, and xdotool then types a missing symbol through a spare key code
// mapped for the moment of the key press only.
bool XDisplaySession::setKeyboardLayout (const juce::String& layout)
{
    juce::String query;
    if (! run ({ "setxkbmap", layout }) || ! run ({ "setxkbmap", "-query" }, &query))
        return false;
    // The query prints lines such as "layout:     fr"; the part after the colon, trimmed, has to
    // equal the name asked for.
    for (const auto& line : juce::StringArray::fromLines (query))
        if (line.startsWith ("layout:") && line.fromFirstOccurrenceOf (":", false, false).trim() == layout)
            return true;
    return fail ("the keyboard map is not " + layout + ": " + query);
}

bool XDisplaySession::setKeyRepeat (bool on)
{
    constexpr unsigned int kDelayMs = 660, kIntervalMs = 40;
    auto* d = XOpenDisplay (display.toRawUTF8());
    if (d == nullptr)
        return fail ("could not open display " + display);
    XKeyboardControl control {};
    control.auto_repeat_mode = on ? AutoRepeatModeOn : AutoRepeatModeOff;
    // The mask names the one field of control that the server reads; the other settings stay as
    // they are.
    XChangeKeyboardControl (d, KBAutoRepeatMode, &control);
    if (on)
        XkbSetAutoRepeatRate (d, XkbUseCoreKbd, kDelayMs, kIntervalMs);
    XKeyboardState state {};
    // This call waits for the server's reply, and requests on a connection are handled in order,
    // so the state read here already includes the change above.
    XGetKeyboardControl (d, &state);
    XCloseDisplay (d);
    return (state.global_auto_repeat == (on ? AutoRepeatModeOn : AutoRepeatModeOff))
           || fail ("the server's key repeat is not " + juce::String (on ? "on" : "off"));
}

XDisplaySession::KeyWatch::KeyWatch (XDisplaySession& session) : display (XOpenDisplay (session.display.toRawUTF8()))
{
    if (display == nullptr)
        return;
    Window focus = None;
    int revert = 0;
    XGetInputFocus (display, &focus, &revert);
    // A key event goes to the first window from the one under the pointer up to the focus
    // window that a client watches: every one of them is watched.
    std::function<void (Window)> watch = [&] (Window w) {
        // Event masks are kept per client, so this selection takes no key event away from the app
        // that owns the window.
        XSelectInput (display, w, KeyPressMask);
        Window root = None, parent = None, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, w, &root, &parent, &children, &count) == 0)
            return;
        // Goes down the whole tree below the focus window as it is now; a child window created
        // later is not watched.
        for (unsigned int i = 0; i < count; ++i)
            watch (children[i]);
        if (children != nullptr)
            XFree (children);
    };
    if (focus != None && focus != PointerRoot)
        watch (focus);
    // Waits until the server has handled the selections, so a key pressed right after construction
    // is counted.
    XSync (display, False);
}

XDisplaySession::KeyWatch::~KeyWatch()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

int XDisplaySession::KeyWatch::presses (const juce::String& keysym)
{
    if (display == nullptr)
        return -1;
    // XNextEvent blocks on an empty queue, so it is called only while XPending reports an event.
    while (XPending (display) > 0)
    {
        XEvent e;
        XNextEvent (display, &e);
        if (e.type == kKeyPressEvent)
            ++counted[e.xkey.keycode & 0xff];
    }
    // Presses are counted by key code, which fits in 8 bits, and the name is turned into a code
    // here. Symbols on the same key, such as "a" and "A", therefore share a count. The count runs
    // from construction and is not reset by asking.
    return counted[XKeysymToKeycode (display, XStringToKeysym (keysym.toRawUTF8())) & 0xff];
}

bool XDisplaySession::tapKey (const juce::String& keysym, int holdMs)
{
    // xdotool's sleep takes seconds, so 250 ms is passed as "0.250". One process does all three
    // steps, so the time to start another does not lengthen the hold.
    return run ({ "xdotool", "keydown", keysym, "sleep", juce::String (holdMs / 1000.0, 3), "keyup", keysym });
}

bool XDisplaySession::keyDown (const juce::String& keysym) { return run ({ "xdotool", "keydown", keysym }); }

bool XDisplaySession::keyUp (const juce::String& keysym) { return run ({ "xdotool", "keyup", keysym }); }

bool XDisplaySession::mouseDown() { return run ({ "xdotool", "mousedown", "1" }); }

bool XDisplaySession::mouseUp() { return run ({ "xdotool", "mouseup", "1" }); }

bool XDisplaySession::type (const juce::String& text) { return run ({ "xdotool", "type", "--delay", "20", text }); }

bool XDisplaySession::key (const juce::String& name) { return run ({ "xdotool", "key", name }); }

std::optional<unsigned long> XDisplaySession::showOtherProgram()
{
    const juce::String name ("TarvoOtherProgram");
    otherProgram = std::make_unique<juce::ChildProcess>();
    if (! otherProgram->start (onDisplay ({ "xmessage", "-name", name, "-title", name, "-geometry", "+0+0", "another program" }), 0))
        return fail ("could not start xmessage"), std::nullopt;
    juce::String ids;
    // The search fails until the window is mapped, so its success is the condition, and ids then
    // holds the match.
    if (! waitUntil ([&] { return run ({ "xdotool", "search", "--onlyvisible", "--name", "^" + name + "$" }, &ids); },
                     "xmessage shows no window"))
        return std::nullopt;
    return (unsigned long) juce::StringArray::fromLines (ids.trim())[0].getLargeIntValue();
}

bool XDisplaySession::activateWindow (unsigned long window)
{
    return run ({ "xdotool", "windowactivate", "--sync", juce::String ((juce::int64) window) });
}

bool XDisplaySession::unmapWindow (unsigned long window)
{
    return run ({ "xdotool", "windowunmap", "--sync", juce::String ((juce::int64) window) });
}

bool XDisplaySession::mapWindow (unsigned long window)
{
    return run ({ "xdotool", "windowmap", "--sync", juce::String ((juce::int64) window) });
}

// A bare server knows none of the window manager's atoms; the app only takes
// those that exist when it starts, so they are made here, as a manager would.
bool XDisplaySession::internWindowManagerAtoms()
{
    auto* d = XOpenDisplay (display.toRawUTF8());
    if (d == nullptr)
        return fail ("could not open display " + display);
    // False creates an atom that does not exist yet. Atoms belong to the server and outlive this
    // connection.
    for (const char* name : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING", "WM_STATE" })
        XInternAtom (d, name, False);
    XSync (d, False);
    XCloseDisplay (d);
    return true;
}

bool XDisplaySession::closeWindow() { return closeWindow ((unsigned long) windowId.getLargeIntValue()); }

bool XDisplaySession::closeWindow (unsigned long window)
{
    // Goes to the window itself, so it works without a window manager. The app decides what to do
    // with it; waitForExit tells whether it quit.
    return sendMessage (window, "WM_PROTOCOLS", false, [] (Display* d, long* data) {
               data[0] = (long) XInternAtom (d, "WM_DELETE_WINDOW", False);
               data[1] = CurrentTime;
           })
           || fail ("could not send the close request");
}

bool XDisplaySession::setMaximised (bool maximised)
{
    // Goes through the root window, so it needs a running window manager to act on it. Both
    // directions are in one message, so the window changes once. True means that the request was
    // sent, not that the window has changed.
    return sendMessage ((unsigned long) windowId.getLargeIntValue(), "_NET_WM_STATE", true, [maximised] (Display* d, long* data) {
               data[0] = maximised ? 1 : 0; // _NET_WM_STATE_ADD or _REMOVE
               data[1] = (long) XInternAtom (d, "_NET_WM_STATE_MAXIMIZED_VERT", False);
               data[2] = (long) XInternAtom (d, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
               data[3] = 2; // from a pager or a tool, as wmctrl sends it
           })
           || fail ("could not send the maximise request");
}

// A client message about the window: to the window itself, or to the root window
// where the window manager takes it.
bool XDisplaySession::sendMessage (unsigned long window, const char* type, bool toManager,
                                   const std::function<void (Display*, long*)>& fill)
{
    auto* d = XOpenDisplay (display.toRawUTF8());
    if (d == nullptr)
        return fail ("could not open display " + display);
    XEvent e {};
    e.xclient.type = ClientMessage;
    e.xclient.window = (Window) window;
    e.xclient.message_type = XInternAtom (d, type, False);
    // Format 32 makes the data five longs, so fill may write data[0] to data[4]; those it leaves
    // alone stay 0.
    e.xclient.format = 32;
    fill (d, e.xclient.data.l);
    // The two masks on the root window are those a window manager selects, so the event reaches
    // it. With no mask, the event goes to the client that created the window. A result other than
    // 0 says only that the event could be sent.
    const bool sent = toManager ? XSendEvent (d, DefaultRootWindow (d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e) != 0
                                : XSendEvent (d, e.xclient.window, False, NoEventMask, &e) != 0;
    // Has the server handle the event before the connection closes.
    XSync (d, False);
    XCloseDisplay (d);
    return sent;
}

bool XDisplaySession::waitForExit()
{
    // A session that launched no app has nothing to wait for and succeeds.
    if (app == nullptr || app->waitForProcessToFinish ((int) kAnswerMs))
        return true;
    // Taken before the kill, while the window is still there; it becomes the last shot, which the
    // destructor keeps when the test has failed.
    screenshot(); // the window that stayed
    fail ("the app did not quit within " + juce::String (kAnswerMs) + " ms of its close request");
    app->kill();
    return false;
}
} // namespace tarvo::test
