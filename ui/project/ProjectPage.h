#pragma once

#include "ui/project/ProjectLayout.h"
#include "ui/project/ProjectPages.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace tarvo::ui::project
{
struct Theme;

// One page of the project window. The window owns one per page and calls it
// for what only the page knows; the bodies here do nothing, so a page left as
// it is shows nothing but the window's tabs, status line and buttons.
// Message thread.
class ProjectPage
{
public:
    virtual ~ProjectPage() = default;

    // After every layout: places the page's own children (shown: this page is the shown one).
    virtual void layout (const Layout&, bool /*shown*/) {}
    // Draws the page's body, between the tabs and the buttons.
    virtual void paint (juce::Graphics&, const Theme&) {}
    // A press that no tab and no button took.
    virtual void click (juce::Point<int>) {}
    // The page has just become the shown page (before the layout).
    virtual void shown() {}
    // The window opens (before it shows) or closes (before it hides).
    virtual void opened() {}
    virtual void closing() {}
    // Each tick of the window's timer while it is open.
    virtual void tick() {}
    // The theme changed: recolour the page's children.
    virtual void themeChanged (const Theme&) {}
    // Up (-1) or down (+1) in the page's list.
    virtual void moveSelection (int) {}
    // Left (-1) or right (+1) while the page is shown.
    virtual void sideArrow (int) {}
    // A key while the page is shown, before the window's arrows; whether the page took it.
    virtual bool key (const juce::KeyPress&) { return false; }
    // Another track is about to become the selected one.
    virtual void trackChanging (int) {}
    // The mouse wheel over the window while the page is shown.
    virtual void wheel (juce::Point<int>, const juce::MouseWheelDetails&) {}
    // Files dragged over or dropped on the window while the page is shown.
    virtual bool wantsFiles (const juce::StringArray&) { return false; }
    virtual void filesDropped (const juce::StringArray&, juce::Point<int>) {}
    // Draws one of the page's buttons in a look of its own; false leaves the window's plain look.
    virtual bool paintButton (juce::Graphics&, const Theme&, const juce::String& /*id*/, juce::Rectangle<int> /*zone*/,
                              const juce::String& /*label*/)
    {
        return false;
    }
};

// The page whose tab label is `name`, in any case.
std::optional<Page> pageNamed (const juce::String& name);
} // namespace tarvo::ui::project
