// The bar's preset menu: its entries, opening it under the preset field and what its
// entries do.
#include "ui/bar/PresetBrowsing.h"

namespace tarvo::ui
{
// Builds the entries, turns them into a popup under the preset field and acts on the answer. An
// item's id is its entry's index plus one, so the answer has to be read against the very vector
// the menu was built from: openPresetMenu copies it into the callback. The menu answers later,
// when this object may be gone, so its callbacks hold weak references.
std::vector<PresetMenuEntry> PresetBrowsing::presetMenuEntries()
{
    list.rebuild();
    auto entries = tarvo::ui::presetMenuEntries (list.files(),
                                                 [] (const juce::File& f) { return PresetSaving::isFavourite (f); });
    if (importEntry != nullptr)
        for (auto& e : entries)
            if (e.kind == PresetMenuEntry::import)
                e = importEntry();
    return entries;
}

juce::PopupMenu PresetBrowsing::presetMenu (const std::vector<PresetMenuEntry>& entries)
{
    const auto safe = juce::WeakReference<PresetBrowsing> (this);
    PresetRowActions actions;
    actions.onStar = [safe] (const juce::File& f, bool wanted) {
        // With the browsing gone no file was changed, so the row gets back the opposite of what it
        // wanted: its old state.
        return safe != nullptr ? safe->toggleListedFavourite (f) : ! wanted;
    };
    actions.onDelete = [safe] (const juce::File& f) {
        if (safe != nullptr)
            safe->askDelete (f);
    };
    const auto current = list.current();
    auto menu = buildPresetMenu (entries, current, current.existsAsFile(), actions);
    menu.setLookAndFeel (&field.getLookAndFeel());
    return menu;
}

void PresetBrowsing::openPresetMenu()
{
    const auto entries = presetMenuEntries();
    menuShow (presetMenu (entries),
              presetMenuOptions (field),
              [safe = juce::WeakReference<PresetBrowsing> (this), entries] (int result) {
                  if (safe != nullptr)
                      safe->applyPresetMenuResult (entries, result);
              });
}

void PresetBrowsing::applyPresetMenuResult (const std::vector<PresetMenuEntry>& entries, int result)
{
    // A dismissed menu answers 0. With 5 entries the results 1 to 5 count, and 5 means entries[4].
    if (result <= 0 || result > (int) entries.size())
        return;
    const auto& e = entries[(size_t) result - 1];
    switch (e.kind)
    {
        case PresetMenuEntry::rename: startRename(); break;
        case PresetMenuEntry::preset: loadListedPreset (e.file); break;
        case PresetMenuEntry::tidy: askTidy(); break;
        case PresetMenuEntry::newPreset: newPreset(); break;
        case PresetMenuEntry::import:
        case PresetMenuEntry::cancelImport:
            if (importChosen != nullptr)
                importChosen (e.kind);
            break;
        default: break;
    }
}
} // namespace tarvo::ui
