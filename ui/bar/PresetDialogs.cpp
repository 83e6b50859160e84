// The bar's delete and tidy-up: the questions, then the moves to the Trash.
#include "ui/bar/PresetDialogs.h"

#include "ui/bar/DialogLook.h"
#include "ui/bar/TopBar.h"

namespace tarvo::ui
{
namespace
{
// Opens the question, modal and asynchronous; `yes` runs on its confirm button while the
// bar still exists.
void ask (const PresetQuestion& q, TopBar& bar, std::function<void (TopBar&)> yes)
{
    auto* dialog = makeDialog (q.title, q.message, &bar);
    dialog->addButton (q.confirm, 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    dialog->enterModalState (true,
                             juce::ModalCallbackFunction::create (
                                 [safe = juce::Component::SafePointer<TopBar> (&bar), yes = std::move (yes)] (int r) {
                                     if (r == 1 && safe != nullptr)
                                         yes (*safe);
                                 }),
                             true);
}
} // namespace

PresetQuestion deleteQuestion (const juce::File& preset)
{
    return { "Delete preset", "Delete \"" + preset.getFileNameWithoutExtension() + "\" ?\n(moved to the Trash)",
             "Delete" };
}

PresetQuestion tidyQuestion (int n)
{
    const auto count = juce::String (n);
    return { "Tidy up",
             "Move the " + count + " preset" + (n != 1 ? "s" : "")
                 + " that are NOT favourites to the Trash?\nThe favourites stay. You can get the others back from the Trash.",
             "Move " + count + " to Trash" };
}

// The request comes from a row of the open menu: the menus close first, and the
// question opens once they are gone. The file, not its place, goes along.
void TopBar::askDelete (const juce::File& preset)
{
    juce::PopupMenu::dismissAllActiveMenus();
    rebuildPresetList();
    if (preset == juce::File() || ! presets.contains (preset))
        return;
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<TopBar> (this), preset] {
        if (safe != nullptr)
            ask (deleteQuestion (preset), *safe, [preset] (TopBar& bar) { bar.deletePreset (preset); });
    });
}

bool TopBar::deletePreset (const juce::File& preset)
{
    rebuildPresetList();
    if (preset == juce::File() || ! presets.contains (preset))
    {
        say ("NO SUCH PRESET");
        return false;
    }
    const bool ok = processor.getPresetSaving().moveToTrash (preset);
    listRead = false;
    rebuildPresetList();
    showFields();
    const auto name = preset.getFileNameWithoutExtension().toUpperCase();
    say (ok ? "MOVED TO THE TRASH: " + name : "COULD NOT MOVE " + name + " TO THE TRASH");
    return ok;
}

void TopBar::askTidy()
{
    rebuildPresetList();
    const int n = PresetSaving::nonFavourites (presets).size();
    if (n == 0)
        return say ("NOTHING TO TIDY -- EVERY PRESET IS A FAVOURITE");
    ask (tidyQuestion (n), *this, [] (TopBar& bar) { bar.tidyPresets(); });
}

int TopBar::tidyPresets()
{
    rebuildPresetList();
    const int k = processor.getPresetSaving().moveToTrash (PresetSaving::nonFavourites (presets));
    listRead = false;
    rebuildPresetList();
    showFields();
    say (juce::String (k) + " PRESET" + (k != 1 ? "S" : "") + " MOVED TO THE TRASH -- THE FAVOURITES STAY");
    return k;
}
} // namespace tarvo::ui
