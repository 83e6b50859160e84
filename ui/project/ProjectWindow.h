#pragma once

#include "project/PluginProcessor.h"
#include "ui/bar/DrawingPrint.h"
#include "ui/project/PageButtons.h"
#include "ui/project/ProjectLayout.h"
#include "ui/project/ProjectPage.h"
#include "ui/project/ProjectSheet.h"
#include "ui/project/ProjectTheme.h"
#include "ui/project/StatusLine.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace tarvo::ui
{
// The project window: laid over the editor's panel, five pages behind a row
// of tabs (PageTabs), a status line in the tab band (StatusLine) and the pages'
// buttons (PageButtons), all on a sheet scaled to the window (Sheet). Opened and
// closed by the editor; while open an 8 Hz timer (30 Hz while a pattern change
// is queued) counts the status line down and repaints what its drawing changed
// since the last tick. The window is opaque: its repaints leave the panel beneath
// alone, the panel's leave the window out, and hiding it repaints the panel
// beneath. What each page shows and does is its ProjectPage's. Message thread.
class ProjectWindow : public juce::Component, public juce::FileDragAndDropTarget, private juce::Timer
{
public:
    using Page = project::Page;
    using Button = project::PageButtons::Button;

    static constexpr int kSlowHz = 8, kFastHz = 30;

    // A command offered for key learning.
    struct Command
    {
        juce::String id, label, group;
    };

    explicit ProjectWindow (TarvoAudioProcessor& processor);
    ~ProjectWindow() override;

    // Hooks the editor sets: the commands offered for key learning, and the look of the pages' menus (not owned).
    void setCommandList (std::function<juce::Array<Command>()> list) { listCommands = std::move (list); }
    void setMenuLook (juce::LookAndFeel* look) noexcept { menuLook = look; }
    juce::Array<Command> commands() const { return listCommands ? listCommands() : juce::Array<Command>(); }
    juce::LookAndFeel* pageMenuLook() const noexcept { return menuLook; }

    // Shows the window on the page it last showed and starts the timer; close stops and hides it.
    void open();
    void close();
    // Puts a text on the status line for 4000 ms.
    void say (const juce::String& text);
    // Puts an outcome on the status line until the next press or key on the window.
    void sayOutcome (const juce::String& text);
    void showPage (Page page);
    // Up (-1) or down (+1) in the list of the shown page (MIDI) or of PROJECT.
    void moveSelection (int direction);
    // Left (-1) or right (+1): the shown page's; whether the window took it (whenever it shows).
    bool sideArrow (int direction);
    // The keys while the window shows: the shown page's own first, then the
    // arrows; whether the window took the key. Left and Right with the
    // command key are left to others.
    bool arrowKey (const juce::KeyPress& key);
    // Makes a track (clamped to 0..15) the selected one.
    void chooseTrack (int track);
    void toggleTheme();
    // One tick of the timer.
    void tick();
    // Gives a page its content.
    void installPage (Page page, std::unique_ptr<project::ProjectPage> content);
    // A press at a point of the window: tabs, buttons, then the shown page.
    void clickAt (juce::Point<int> point);

    Page shownPage() const noexcept { return page; }
    const project::Theme& theme() const noexcept { return colours; }
    // Where things are, in layout pixels: the window's pixels over sheetScale.
    const project::Layout& layout() const noexcept { return layoutSheet.layout(); }
    // The window's area in layout pixels, and the ways between them and the window's pixels.
    const project::Sheet& sheet() const noexcept { return layoutSheet; }
    // The window's pixels of a rectangle of the layout.
    juce::Rectangle<int> sheetToWindow (juce::Rectangle<int> r) const { return layoutSheet.toWindow (r); }
    const juce::String& statusText() const noexcept { return status.text(); }
    const project::StatusLine& statusLine() const noexcept { return status; }
    // The timer's period in ms, 0 while it is stopped.
    int tickPeriodMs() const noexcept { return getTimerInterval(); }
    // How many times the window was painted (prints left out).
    int paintCount() const noexcept { return paints; }
    TarvoAudioProcessor& getProcessor() noexcept { return processor; }
    // What a page shows and does (tests and tools reach a page through it).
    project::ProjectPage& pageContent (Page p) { return *pages[(size_t) p]; }

    // The button with that id, null for none.
    Button* button (const juce::String& id) { return keys.find (id); }
    const project::PageButtons& buttons() const noexcept { return keys; }

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override { return nullptr; }

private:
    std::function<juce::Array<Command>()> listCommands;
    juce::LookAndFeel* menuLook = nullptr;
    void timerCallback() override { tick(); }
    // Repaints the whole window; the next tick compares with what it shows now.
    void repaintWhole();
    // Repaints the areas whose drawing changed since the last print.
    void repaintChanges();
    // The user acted on the window: a held outcome goes.
    void endOutcome();
    template <typename F>
    void forEachPage (F f)
    {
        for (auto& p : pages)
            f (*p);
    }

    TarvoAudioProcessor& processor;
    std::array<std::unique_ptr<project::ProjectPage>, project::kPages> pages;
    project::PageButtons keys;
    project::Sheet layoutSheet;
    project::Theme colours = project::Theme::of (true);
    Page page = Page::project;
    int pickupsSeen = 0;
    project::StatusLine status;
    DrawingPrint shownPrint { juce::Rectangle<int>() }; // the window's drawing at the last tick or whole repaint
    int paints = 0;

    // A press on a page's own component (a list, a field) is an action on the window too.
    struct ChildPresses : juce::MouseListener
    {
        explicit ChildPresses (ProjectWindow& w) : window (w) {}
        void mouseDown (const juce::MouseEvent& e) override;
        ProjectWindow& window;
    } childPresses { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProjectWindow)
};
} // namespace tarvo::ui
