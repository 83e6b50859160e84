// The bar's delete and tidy-up: the questions, then the moves to the Trash.
#include "ui/bar/PresetDialogs.h"

#include "editing/LetterCase.h"
#include "ui/bar/DialogLook.h"
#include "ui/bar/PresetBrowsing.h"

namespace tarvo::ui
{
namespace
{
// Opens the question over `parent`, modal and asynchronous; `yes` runs on its confirm button.
void ask (const PresetQuestion& q, juce::Component& parent, std::function<void()> yes)
{
    auto* dialog = makeDialog (q.title, q.message, &parent);
    dialog->addButton (q.confirm, 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    dialog->enterModalState (true,
                             juce::ModalCallbackFunction::create ([yes = std::move (yes)] (int r) {
                                 if (r == 1)
                                     yes();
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
// question opens once they are gone. The file, not its place, goes along; the answer
// counts only while the browsing still exists.
void PresetBrowsing::askDelete (const juce::File& preset)
{
    juce::PopupMenu::dismissAllActiveMenus();
    list.rebuild();
    if (! list.lists (preset))
        return;
    juce::MessageManager::callAsync ([safe = juce::WeakReference<PresetBrowsing> (this), preset] {
        if (safe != nullptr)
            ask (deleteQuestion (preset), safe->bar.dialogParent(), [safe, preset] {
                if (safe != nullptr)
                    safe->deletePreset (preset);
            });
    });
}

bool PresetBrowsing::deletePreset (const juce::File& preset)
{
    list.rebuild();
    if (! list.lists (preset))
    {
        bar.say ("NO SUCH PRESET");
        return false;
    }
    const bool ok = tools.saving.moveToTrash (preset);
    list.forget();
    list.rebuild();
    bar.showFields();
    const auto name = inCapitals (preset.getFileNameWithoutExtension());
    bar.say (ok ? "MOVED TO THE TRASH: " + name : "COULD NOT MOVE " + name + " TO THE TRASH");
    return ok;
}

void PresetBrowsing::askTidy()
{
    list.rebuild();
    const int n = PresetSaving::nonFavourites (list.files()).size();
    if (n == 0)
        return bar.say ("NOTHING TO TIDY -- EVERY PRESET IS A FAVOURITE");
    ask (tidyQuestion (n), bar.dialogParent(), [safe = juce::WeakReference<PresetBrowsing> (this)] {
        if (safe != nullptr)
            safe->tidyPresets();
    });
}

int PresetBrowsing::tidyPresets()
{
    list.rebuild();
    const int k = tools.saving.moveNonFavouritesToTrash (list.files());
    list.forget();
    list.rebuild();
    bar.showFields();
    bar.say (juce::String (k) + " PRESET" + (k != 1 ? "S" : "") + " MOVED TO THE TRASH -- THE FAVOURITES STAY");
    return k;
}
} // namespace tarvo::ui
