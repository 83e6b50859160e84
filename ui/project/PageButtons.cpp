/*
 * Keeps a working copy of the button table, to which place() adds the zones and users of find()
 * the actions; at() and paint() both ask takesPart(), so clicks and drawing agree on which buttons
 * are there.
 */
#include "ui/project/PageButtons.h"

#include "ui/project/ProjectButtons.h"

namespace tarvo::ui::project
{
PageButtons::PageButtons()
{
    for (const auto& b : kButtons)
        keys.push_back ({ b.id, b.label, {}, nullptr, b.page });
}

PageButtons::Button* PageButtons::find (const juce::String& id)
{
    // keys is filled in table order and not resized afterwards, so the table's index fits and the
    // returned pointer stays valid as long as this object does.
    const int i = buttonIndex (id);
    return i < 0 ? nullptr : &keys[(size_t) i];
}

bool PageButtons::takesPart (const Button& b, Page shown)
{
    if (b.action == nullptr)
        return false;
    return b.page == shown || b.id == "close" || (b.id == "inverser" && shown == Page::shortcuts);
}

void PageButtons::place (const Layout& zones)
{
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i].zone = zones.buttons[i];
}

PageButtons::Button* PageButtons::at (juce::Point<int> point, Page shown)
{
    for (auto& b : keys)
        if (takesPart (b, shown) && b.zone.contains (point))
            return &b;
    return nullptr;
}

void PageButtons::paint (juce::Graphics& g, const Theme& theme, Page shown, const OwnLook& ownLook) const
{
    for (const auto& b : keys)
        if (takesPart (b, shown) && ! ownLook (b))
            drawOutlinedBox (g, theme, b.zone, b.label, 16.0f);
}
} // namespace tarvo::ui::project
