// The bar's preset menu: its entries, its items and the star rows of the presets.
#include "ui/bar/PresetMenu.h"

#include "ui/bar/TarvoLook.h"

namespace tarvo::ui
{
namespace
{
const juce::Colour kRowHighlight { 0xFFFFFBD8 };
const juce::Colour kInkHighlighted { 0xFF050505 };
constexpr int kRowHeight = 24;
constexpr int kRowExtraWidth = 90;
constexpr float kStarInner = 2.475f, kStarOuter = 5.5f;
constexpr float kStarX = 15.0f;

juce::Font rowFont() { return TarvoLook::menuFont (14.0f, true); }

PresetMenuEntry plain (const char* text, int kind) { return { text, kind, -1, false, {} }; }

// "* 03  NAME" for a favourite, "   03  NAME" for another.
PresetMenuEntry presetRow (const juce::File& f, int index, bool favourite)
{
    const auto text = juce::String (favourite ? "* " : "   ") + juce::String (index + 1).paddedLeft ('0', 2) + "  "
                      + f.getFileNameWithoutExtension().toUpperCase();
    return { text, PresetMenuEntry::preset, index, favourite, f };
}

std::unique_ptr<StarRow> makeRow (const PresetMenuEntry& e, const juce::File& current, const PresetRowActions& actions)
{
    auto row = std::make_unique<StarRow> (e.text.substring (e.favourite ? 2 : 3), e.favourite,
                                          current != juce::File() && e.file == current);
    row->setActions (
        [onStar = actions.onStar, file = e.file] (bool on) {
            return onStar != nullptr ? onStar (file, on) : on;
        },
        [onDelete = actions.onDelete, file = e.file] {
            if (onDelete != nullptr)
                onDelete (file);
        });
    return row;
}
} // namespace

std::vector<PresetMenuEntry> presetMenuEntries (const juce::Array<juce::File>& presets,
                                                const std::function<bool (const juce::File&)>& isFavourite)
{
    std::vector<PresetMenuEntry> entries { plain ("NEW PRESET", PresetMenuEntry::newPreset),
                                           plain ("RENAME...", PresetMenuEntry::rename) };
    std::vector<bool> marks;
    for (const auto& f : presets)
        marks.push_back (isFavourite (f));
    for (const bool favourites : { true, false })
        for (int i = 0; i < presets.size(); ++i)
            if (marks[(size_t) i] == favourites)
                entries.push_back (presetRow (presets[i], i, favourites));
    entries.push_back (plain ("IMPORT PRESETS...", PresetMenuEntry::import));
    entries.push_back (plain ("TIDY UP: NON-FAVOURITES TO THE TRASH...", PresetMenuEntry::tidy));
    return entries;
}

juce::PopupMenu buildPresetMenu (const std::vector<PresetMenuEntry>& entries, const juce::File& current,
                                 bool canRename, const PresetRowActions& actions)
{
    juce::PopupMenu menu;
    bool favouriteSeen = false, otherSeen = false;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& e = entries[i];
        const int id = (int) i + 1;
        switch (e.kind)
        {
            case PresetMenuEntry::rename:
                menu.addItem (id, e.text, canRename);
                menu.addSeparator();
                break;
            case PresetMenuEntry::newPreset:
            case PresetMenuEntry::import: menu.addItem (id, e.text); break;
            case PresetMenuEntry::tidy:
                menu.addSeparator();
                menu.addItem (id, e.text);
                break;
            case PresetMenuEntry::preset:
                if (! e.favourite && ! otherSeen && favouriteSeen)
                    menu.addSeparator();
                (e.favourite ? favouriteSeen : otherSeen) = true;
                menu.addCustomItem (id, makeRow (e, current, actions), nullptr, {});
                break;
            default: break;
        }
    }
    return menu;
}

StarRow::StarRow (juce::String text, bool favourite, bool current)
    : juce::PopupMenu::CustomComponent (false), label (std::move (text)), starred (favourite), isCurrent (current)
{
}

void StarRow::setActions (std::function<bool (bool)> star, std::function<void()> remove)
{
    onStar = std::move (star);
    onDelete = std::move (remove);
}

void StarRow::getIdealSize (int& idealWidth, int& idealHeight)
{
    idealHeight = kRowHeight;
    idealWidth = (int) std::ceil (rowFont().getStringWidthFloat (label)) + kRowExtraWidth;
}

void StarRow::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight(), cy = h / 2;
    const bool lit = isItemHighlighted();
    if (lit)
    {
        g.setColour (kRowHighlight);
        g.fillRect (4, 1, juce::jmax (w - 8, 0), juce::jmax (h - 2, 0));
    }
    const auto ink = lit ? kInkHighlighted : kRowHighlight;
    juce::Path star;
    star.addStar ({ kStarX, (float) cy }, 5, kStarInner, kStarOuter, 0.0f);
    if (starred)
    {
        g.setColour (TarvoLook::kAccent);
        g.fillPath (star);
    }
    else
    {
        g.setColour (ink.withAlpha (0.45f));
        g.strokePath (star, juce::PathStrokeType (1.0f));
    }
    g.setColour (ink);
    g.setFont (rowFont());
    g.drawText (label, 28, 0, juce::jmax (w - 30, 0), h, juce::Justification::centredLeft, true);
    if (isCurrent)
        g.fillRect (w - 18, cy - 3, 6, 6);
}

void StarRow::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
    {
        if (onDelete != nullptr)
            onDelete();
        return;
    }
    if (e.x > kStarEdge)
        return triggerMenuItem();
    starred = onStar != nullptr ? onStar (! starred) : ! starred;
    repaint();
}
} // namespace tarvo::ui
