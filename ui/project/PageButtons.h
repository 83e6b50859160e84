#pragma once

#include "ui/project/ProjectLayout.h"
#include "ui/project/ProjectTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace tarvo::ui::project
{
// The project window's on-screen buttons, one per row of the button table:
// their zones, their actions, which of them take part on the shown page, and
// their drawing. Message thread.
class PageButtons
{
public:
    // One on-screen button; a button takes clicks and is drawn once it has an action.
    struct Button
    {
        juce::String id, label;
        juce::Rectangle<int> zone;
        std::function<void()> action;
        Page page;
    };
    // A page's own look for a button: whether it drew it.
    using OwnLook = std::function<bool (const Button&)>;

    PageButtons();

    // The button with that id, null for none.
    Button* find (const juce::String& id);
    const std::vector<Button>& all() const noexcept { return keys; }
    // Whether a button takes clicks and is drawn while `shown` shows.
    static bool takesPart (const Button& b, Page shown);
    // Gives each button its zone of the layout.
    void place (const Layout& zones);
    // The first button taking part that holds a point, null for none.
    Button* at (juce::Point<int> point, Page shown);
    // Draws the buttons taking part, in the page's own look where it has one, else outlined.
    void paint (juce::Graphics& g, const Theme& theme, Page shown, const OwnLook& ownLook) const;

private:
    std::vector<Button> keys;
};
} // namespace tarvo::ui::project
