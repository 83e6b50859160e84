// The bar's keys: key learning, learned shortcuts and their release, the arrow
// keys that browse the presets' kits and patterns, and Ctrl+Z / Ctrl+S.
#include "ui/bar/TopBar.h"

namespace tarvo::ui
{
namespace
{
// The arrow keys: the part they browse and the direction.
struct ArrowKey
{
    int code;
    PresetPart part;
    int delta;
};

const ArrowKey kArrowKeys[] = {
    { juce::KeyPress::leftKey, PresetPart::kit, -1 },
    { juce::KeyPress::rightKey, PresetPart::kit, +1 },
    { juce::KeyPress::upKey, PresetPart::patterns, -1 },
    { juce::KeyPress::downKey, PresetPart::patterns, +1 },
};

// What a browse says before and after the preset's name.
juce::String browsePrefix (PresetPart part)
{
    return part == PresetPart::whole ? "PRESET " : part == PresetPart::kit ? "KIT " : "PATTERN ";
}

juce::String browseTail (PresetPart part)
{
    return part == PresetPart::whole ? "  -- SOUNDS + PATTERNS, THE WHOLE STATE" : "  -- THE REST IS UNTOUCHED";
}

bool isLetter (const juce::KeyPress& key, juce::juce_wchar letter)
{
    const auto lower = [] (int c) { return juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) c); };
    return lower (key.getKeyCode()) == letter || lower ((int) key.getTextCharacter()) == letter;
}

// Favourites first, each group in list order.
juce::Array<juce::File> favouritesFirst (const juce::Array<juce::File>& list)
{
    juce::Array<juce::File> order, others;
    for (const auto& f : list)
        (PresetSaving::isFavourite (f) ? order : others).add (f);
    order.addArray (others);
    return order;
}

// The position in `to` of entry p of `from`; -1 when p lies outside `from` or the entry is absent.
int translate (int p, const juce::Array<juce::File>& from, const juce::Array<juce::File>& to)
{
    return p >= 0 && p < from.size() ? to.indexOf (from.getReference (p)) : -1;
}
} // namespace

bool TopBar::handleShortcut (const juce::KeyPress& key)
{
    if (learnKey (key) || learnedShortcut (key))
        return true;
    const auto mods = key.getModifiers();
    const bool arrowsTaken = ! mods.isAnyModifierKeyDown() || (mods.isCommandDown() && ! mods.isShiftDown() && ! mods.isAltDown());
    if (arrowsTaken)
        for (const auto& arrow : kArrowKeys)
            if (key.getKeyCode() == arrow.code)
            {
                browsePresets (arrow.part, arrow.delta);
                return true;
            }
    return mods.isCommandDown() && commandShortcut (key);
}

// While a key is being learned, Escape cancels and any key without the command
// modifier is learned (or refused); command keys go on, so Ctrl+Z still undoes.
bool TopBar::learnKey (const juce::KeyPress& key)
{
    auto& keys = processor.getMidiLearn().shortcutKeys();
    if (keys.armedCommand().isEmpty() || key.getModifiers().isCommandDown())
        return false;
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        keys.armLearning ({}, {});
        say ("KEY LEARN CANCELLED");
    }
    else
        say (keys.learn (key.getKeyCode()));
    return true;
}

// A learned key runs its command once; its auto-repeat while held does nothing.
bool TopBar::learnedShortcut (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (mods.isCtrlDown() || mods.isCommandDown())
        return false;
    const int code = key.getKeyCode();
    const auto command = processor.getMidiLearn().shortcutKeys().commandOf (code);
    if (command.isEmpty())
        return false;
    if (code == heldKey)
        return true;
    heldKey = code;
    if (command.startsWith ("bar:"))
    {
        if (! hold (command, true))
            pressButton (command);
    }
    else if (onCommand != nullptr)
        onCommand (command, true);
    return true;
}

// Ctrl+Z undoes, Shift+Ctrl+Z redoes, Ctrl+S saves.
bool TopBar::commandShortcut (const juce::KeyPress& key)
{
    if (isLetter (key, 'z'))
    {
        undoOrRedo (key.getModifiers().isShiftDown());
        return true;
    }
    if (isLetter (key, 's'))
    {
        doSave();
        return true;
    }
    return false;
}

void TopBar::releaseKeys()
{
    const int code = heldKey;
    if (code == 0 || keyIsDown (code))
        return;
    const auto command = processor.getMidiLearn().shortcutKeys().commandOf (code);
    heldKey = 0;
    if (command.isEmpty())
        return;
    if (! command.startsWith ("bar:"))
    {
        if (onCommand != nullptr)
            onCommand (command, false);
        return;
    }
    if (commandButton (command) == &fillButton)
    {
        processor.getSequencer().fill.exchange (false);
        light (fillButton, false);
    }
}

void TopBar::browsePresets (PresetPart part, int delta)
{
    rebuildPresetList();
    if (presets.isEmpty())
        return say ("NO PRESETS");
    const auto order = favouritesFirst (presets);
    auto& loading = processor.getPresetLoading();
    // The positions live between calls as positions in the preset list.
    int kit = translate (loading.kitPosition(), presets, order);
    int pattern = translate (loading.patternPosition(), presets, order);
    if (part == PresetPart::whole)
        if (const int current = order.indexOf (currentPreset()); current >= 0)
            kit = pattern = current;
    loading.setBrowsePositions (kit, pattern);
    bool wrapped = false;
    const bool ok = loading.browse (part, delta, order, &wrapped);
    loading.setBrowsePositions (translate (loading.kitPosition(), order, presets),
                                translate (loading.patternPosition(), order, presets));
    if (! ok)
        return say ("LOAD FAILED");
    const int i = part == PresetPart::patterns ? loading.patternPosition() : loading.kitPosition();
    showFields();
    const auto name = i >= 0 && i < presets.size() ? presets[i].getFileNameWithoutExtension() : juce::String();
    say (browsePrefix (part) + name + (wrapped ? "  (WRAPPED)" : "") + browseTail (part));
}
} // namespace tarvo::ui
