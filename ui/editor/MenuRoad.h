#pragma once

#include "editing/Clipboard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tarvo::ui::panel
{
// What an opening menu is for: "press", "midi", "knob", "reload", "machine",
// "key", "scale", "song" (index: the row); its target.
struct MenuTarget
{
    juce::String menu;
    juce::String id;
    tarvo::ClipKind kind = tarvo::ClipKind::none;
    int index = -1;
};

// The one road every popup menu of the editor opens by: menus open with the
// editor's look, asynchronously, and a choice reaches its callback only while
// the owning component exists. Message thread.
class MenuRoad
{
public:
    // Shows a menu and hands its result (0 when dismissed) to the last argument.
    using Show = std::function<void (const MenuTarget&, juce::PopupMenu, juce::PopupMenu::Options, std::function<void (int)>)>;

    MenuRoad (juce::Component& owner, juce::LookAndFeel& look);

    // Shows a menu; `chosen` runs only for a result while the owner exists.
    void show (const MenuTarget& target, juce::PopupMenu menu, juce::PopupMenu::Options options,
               std::function<void (int)> chosen);
    // Options that open a menu at a point on the screen.
    static juce::PopupMenu::Options at (juce::Point<int> screenPoint);
    // The look the menus open with.
    juce::LookAndFeel& look() const noexcept { return menuLook; }
    // Replaces the showing of menus; tests put their own to see which menu would open.
    void setShow (Show show) { shows = std::move (show); }

private:
    juce::Component::SafePointer<juce::Component> owner;
    juce::LookAndFeel& menuLook;
    Show shows = [] (const MenuTarget&, juce::PopupMenu menu, juce::PopupMenu::Options options, std::function<void (int)> done) {
        menu.showMenuAsync (options, std::move (done));
    };
};
} // namespace tarvo::ui::panel
