// The bar's preset menu: opening it under the preset field, what its entries do,
// loading a listed preset, the favourite star and a new preset.
#include "ui/bar/TopBar.h"

namespace tarvo::ui
{
std::vector<PresetMenuEntry> TopBar::presetMenuEntries()
{
    // The entries are built from the cached list, so it is brought up to date first.
    rebuildPresetList();
    return tarvo::ui::presetMenuEntries (presets, [] (const juce::File& f) { return PresetSaving::isFavourite (f); });
}

juce::PopupMenu TopBar::presetMenu (const std::vector<PresetMenuEntry>& entries)
{
    // The row actions run later, when the bar may already be gone; the safe pointer is then null
    // and they do nothing.
    const auto safe = juce::Component::SafePointer<TopBar> (this);
    PresetRowActions actions;
    actions.onStar = [safe] (const juce::File& f, bool) {
        if (safe != nullptr)
            safe->toggleListedFavourite (f);
    };
    actions.onDelete = [safe] (const juce::File& f) {
        if (safe != nullptr)
            safe->askDelete (f);
    };
    const auto current = currentPreset();
    auto menu = buildPresetMenu (entries, current, current.existsAsFile(), actions);
    menu.setLookAndFeel (look.get());
    return menu;
}

void TopBar::openPresetMenu()
{
    // One set of entries both builds the menu and is copied into the callback, so the result
    // indexes the list that was shown even if the presets are read again while the menu is open.
    const auto entries = presetMenuEntries();
    menuShow (
        presetMenu (entries),
        juce::PopupMenu::Options().withTargetComponent (&presetField).withMinimumWidth (presetField.getWidth()),
        [safe = juce::Component::SafePointer<TopBar> (this), entries] (int result) {
            if (safe != nullptr)
                safe->applyPresetMenuResult (entries, result);
        });
}

void TopBar::applyPresetMenuResult (const std::vector<PresetMenuEntry>& entries, int result)
{
    // Results count from 1, and 0 means the menu was dismissed. With 5 entries, 1 to 5 pass and
    // pick indices 0 to 4, while 6 is refused.
    if (result <= 0 || result > (int) entries.size())
        return;
    const auto& e = entries[(size_t) result - 1];
    switch (e.kind)
    {
        // Renaming only opens the field's editor here; no file is touched yet.
        case PresetMenuEntry::rename: presetField.showEditor(); break;
        case PresetMenuEntry::preset: loadListedPreset (e.file); break;
        case PresetMenuEntry::tidy: askTidy(); break;
        case PresetMenuEntry::newPreset: newPreset(); break;
        case PresetMenuEntry::import: askImport(); break;
        default: break;
    }
}

bool TopBar::loadListedPreset (const juce::File& preset, const juce::String& suffix)
{
    rebuildPresetList();
    // The menu may have been open for a while, so the file is looked up in the refreshed list
    // before anything is loaded. An empty file is refused too.
    if (preset == juce::File() || ! presets.contains (preset))
    {
        say ("NO SUCH PRESET");
        return false;
    }
    // The fields and the success message are reached only after a load that worked; a failure
    // reports itself and returns false.
    if (! processor.getPresetLoading().load (preset, PresetPart::whole))
    {
        say ("LOAD FAILED");
        return false;
    }
    showFields();
    say ("PRESET " + preset.getFileNameWithoutExtension() + suffix + "  -- SOUNDS + PATTERNS, THE WHOLE STATE");
    return true;
}

// Returns the new state of the star, so false means either that the star was taken off or that the
// preset is not listed, which changes nothing and says nothing.
bool TopBar::toggleListedFavourite (const juce::File& preset)
{
    rebuildPresetList();
    if (preset == juce::File() || ! presets.contains (preset))
        return false;
    const bool on = processor.getPresetSaving().toggleFavourite (preset);
    const auto name = preset.getFileNameWithoutExtension().toUpperCase();
    say (on ? "FAVOURITE: " + name : "NOT A FAVOURITE ANY MORE: " + name);
    return on;
}

void TopBar::newPreset()
{
    const bool ok = processor.getPresetLoading().newPreset();
    // The fields are brought up to date whether or not the new preset succeeded.
    say (ok ? "NEW PRESET -- SAVE ASKS FOR A NAME, UNDO BRINGS BACK WHAT WAS THERE" : "NEW PRESET FAILED");
    showFields();
}

// A plain click on the preset field, without a drag, opens the menu.
void TopBar::mouseUp (const juce::MouseEvent& e)
{
    if (e.eventComponent == &presetField && ! e.mods.isPopupMenu() && ! e.mouseWasDraggedSinceMouseDown()
        && ! presetField.isBeingEdited())
        openPresetMenu();
}
} // namespace tarvo::ui
