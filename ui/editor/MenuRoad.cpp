/*
 * Opens menus through the replaceable shows function, guarding each caller's callback against a
 * dismissed menu and a deleted owner.
 */
#include "ui/editor/MenuRoad.h"

namespace tarvo::ui::panel
{
MenuRoad::MenuRoad (juce::Component& ownerComponent, juce::LookAndFeel& look) : owner (&ownerComponent), menuLook (look)
{
}

void MenuRoad::show (const MenuTarget& target, juce::PopupMenu menu, juce::PopupMenu::Options options,
                     std::function<void (int)> chosen)
{
    // The lambda copies the safe pointer rather than capturing this, because the menu can outlive
    // both the owner and this object.
    shows (target, std::move (menu), options, [alive = owner, chosen = std::move (chosen)] (int result) {
        if (alive != nullptr && result != 0)
            chosen (result);
    });
}

juce::PopupMenu::Options MenuRoad::at (juce::Point<int> screenPoint)
{
    return juce::PopupMenu::Options().withTargetScreenArea ({ screenPoint.x, screenPoint.y, 1, 1 });
}
} // namespace tarvo::ui::panel
