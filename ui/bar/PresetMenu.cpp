// The bar's preset menu: its entries, its items and the star rows of the presets.
#include "ui/bar/PresetMenu.h"

#include "editing/LetterCase.h"
#include "ui/bar/TarvoLook.h"
#include "ui/TextFit.h"

#include <algorithm>

namespace tarvo::ui
{
namespace
{
// Turns preset files into menu entries, and those into a popup whose preset rows are StarRows that
// draw and handle their own star. presetMenuEntries puts the commands first, then the favourites,
// then the others; buildPresetMenu rearranges them, but an item's id stays its entry's index plus
// one wherever it lands. Small groups lie flat in the menu and larger ones go into submenus. Each
// row copies its file and callbacks, so it needs nothing of the entries once the menu is built.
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
    // The number is the file's place in the preset list, not the row's place in the menu, so
    // starring a preset does not renumber it: index 2 shows as "03" in either group.
    const auto text = juce::String (favourite ? "* " : "   ") + juce::String (index + 1).paddedLeft ('0', 2) + "  "
                      + inCapitals (f.getFileNameWithoutExtension());
    return { text, PresetMenuEntry::preset, index, favourite, f };
}

std::unique_ptr<StarRow> makeRow (const PresetMenuEntry& e, const juce::File& current, const PresetRowActions& actions)
{
    // Cuts off the two or three characters presetRow put before the number, since the row paints a
    // star there; the two have to change together. An empty `current` marks no row.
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
                                           plain ("RENAME...", PresetMenuEntry::rename),
                                           plain ("IMPORT PRESETS...", PresetMenuEntry::import),
                                           plain ("TIDY UP: NON-FAVOURITES TO THE TRASH...", PresetMenuEntry::tidy) };
    // The marks are read once, before the two passes below. Asking in each pass could list a
    // preset twice, or not at all, if its star changed in between.
    std::vector<bool> marks;
    for (const auto& f : presets)
        marks.push_back (isFavourite (f));
    for (const bool favourites : { true, false })
        for (int i = 0; i < presets.size(); ++i)
            if (marks[(size_t) i] == favourites)
                entries.push_back (presetRow (presets[i], i, favourites));
    return entries;
}

namespace
{
// A preset row with its menu item id.
struct Row
{
    int id;
    // Points into the entries given to buildPresetMenu, so a Row is good only while that runs.
    const PresetMenuEntry* entry;
};

// What the preset rows of a menu need.
struct RowMaking
{
    const juce::File& current;
    const PresetRowActions& actions;
};

void addRows (juce::PopupMenu& menu, const std::vector<Row>& rows, const RowMaking& making)
{
    for (const auto& r : rows)
        menu.addCustomItem (r.id, makeRow (*r.entry, making.current, making.actions), nullptr, {});
}

// "03-27  ALPHA .. KICK": the first and last rows' numbers and names.
juce::String blockName (const PresetMenuEntry& first, const PresetMenuEntry& last)
{
    constexpr int kNameChars = 20;
    auto number = [] (const PresetMenuEntry& e) { return juce::String (e.index + 1).paddedLeft ('0', 2); };
    auto name = [] (const PresetMenuEntry& e) {
        return inCapitals (e.file.getFileNameWithoutExtension()).substring (0, kNameChars).trimEnd();
    };
    // A block comes from one group, so the first row's star speaks for all of them.
    return (first.favourite ? "* " : "") + number (first) + "-" + number (last) + "  " + name (first) + " .. "
           + name (last);
}

// The rows in submenus of at most `most` rows each, as even as they come.
void addBlocks (juce::PopupMenu& menu, const std::vector<Row>& rows, size_t most, const RowMaking& making)
{
    // Both divisions round up. With `most` at 20, 50 rows need 3 blocks of up to 17: 17, 17 and
    // 16, rather than 20, 20 and 10. `rows` must not be empty, or the second would divide by zero;
    // buildPresetMenu skips empty groups.
    const size_t blocks = (rows.size() + most - 1) / most;
    const size_t size = (rows.size() + blocks - 1) / blocks;
    for (size_t start = 0; start < rows.size(); start += size)
    {
        const std::vector<Row> block (rows.begin() + (std::ptrdiff_t) start,
                                      rows.begin() + (std::ptrdiff_t) std::min (rows.size(), start + size));
        juce::PopupMenu sub;
        addRows (sub, block, making);
        menu.addSubMenu (blockName (*block.front().entry, *block.back().entry), sub);
    }
}

void addCommand (juce::PopupMenu& menu, const PresetMenuEntry& e, int id, bool canRename)
{
    menu.addItem (id, e.text, e.kind != PresetMenuEntry::rename || canRename);
}

// TIDY UP on top of the menu, a separator below it: as far from the rows as the menu goes,
// so that rows shifted by a new favourite never bring it under the pointer.
void addTidyUp (juce::PopupMenu& menu, const std::vector<PresetMenuEntry>& entries)
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].kind == PresetMenuEntry::tidy)
        {
            addCommand (menu, entries[i], (int) i + 1, true);
            menu.addSeparator();
        }
}
} // namespace

juce::PopupMenu buildPresetMenu (const std::vector<PresetMenuEntry>& entries, const juce::File& current,
                                 bool canRename, const PresetRowActions& actions)
{
    juce::PopupMenu menu;
    addTidyUp (menu, entries);
    std::vector<Row> groups[2]; // favourites, others
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& e = entries[i];
        if (e.kind == PresetMenuEntry::preset)
            groups[e.favourite ? 0 : 1].push_back ({ (int) i + 1, &e });
        else if (e.kind != PresetMenuEntry::tidy)
            addCommand (menu, e, (int) i + 1, canRename);
    }
    const size_t total = groups[0].size() + groups[1].size();
    // Counted over both groups: once the presets would overfill kMenuMaxBlocks submenus of
    // kMenuBlockRows, the submenus get longer instead of more numerous.
    const size_t blockSize = std::max ((size_t) kMenuBlockRows, (total + kMenuMaxBlocks - 1) / kMenuMaxBlocks);
    // The flat rows are shared, favourites first. If 30 were allowed, 12 favourites would leave
    // 18, and 25 others would go into submenus. A group that does not fit uses up none of them, so
    // a smaller one after it can still lie flat.
    size_t flatLeft = kMenuFlatRows;
    const RowMaking making { current, actions };
    for (const auto& rows : groups)
    {
        if (rows.empty())
            continue;
        menu.addSeparator();
        if (rows.size() <= flatLeft)
        {
            addRows (menu, rows, making);
            flatLeft -= rows.size();
        }
        else
            addBlocks (menu, rows, blockSize, making);
    }
    return menu;
}

juce::PopupMenu::Options presetMenuOptions (juce::Component& field)
{
    return juce::PopupMenu::Options().withTargetComponent (&field).withMinimumWidth (field.getWidth()).withMaximumNumColumns (1);
}

// The `false` turns off the menu's own triggering on a click, so mouseUp decides which clicks
// choose the row and a click on the star leaves the menu open.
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
    drawLine (g, label, juce::Rectangle<int> (28, 0, juce::jmax (w - 30, 0), h).toFloat(), juce::Justification::centredLeft);
    if (isCurrent)
        g.fillRect (w - 18, cy - 3, 6, 6);
}

void StarRow::mouseUp (const juce::MouseEvent& e)
{
    // The delete click counts anywhere on the row, the star included. The callback may close the
    // menu this row belongs to, so nothing of the row is used after it.
    if (e.mods.isPopupMenu())
    {
        if (onDelete != nullptr)
            onDelete();
        return;
    }
    if (e.x > kStarEdge)
        return triggerMenuItem();
    // The star shows what the callback answers, not what was asked for: if the file's mark could
    // not be changed, the old star stays. The row keeps its place until the menu is built again.
    starred = onStar != nullptr ? onStar (! starred) : ! starred;
    repaint();
}
} // namespace tarvo::ui
