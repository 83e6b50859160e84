/*
 * Builds the popup menu of one song row and carries out the item picked from it. The two halves
 * are linked only by the item ids and the row number, which the caller keeps while the menu is
 * open. Edits go through SongEditing, and its message comes back together with the row for the
 * cursor.
 */
#include "ui/editor/SongRowMenu.h"

#include "ui/editor/PanelControls.h"
#include "ui/editor/SongRowView.h"
#include "ui/editor/SubMenu.h"

namespace tarvo::ui
{
juce::PopupMenu SongRowMenu::build (const seq::Song& song, int row, juce::LookAndFeel* look)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("ROW " + song::pad2 (row + 1));
    const bool room = song.count < seq::kSongRows;
    menu.addItem (kInsertAbove, "Insert above", room);
    menu.addItem (kInsertBelow, "Insert below", room);
    menu.addItem (kDelete, "Delete", song.count > 1);
    // The bounds are tested before rows[row] is read.
    if (row < 0 || row >= song.count || ! seq::fieldApplies (song.rows[row], row, seq::SongField::mutes))
        return menu;
    menu.addSeparator();
    auto mutes = subMenuWithLook (look);
    const auto mask = song.rows[row].mutes;
    // Bit t of the mask is track t: mask 5 ticks tracks 1 and 3, ids 610 and 612.
    for (int t = 0; t < kCells; ++t)
        mutes.addItem (kFirstMute + t, juce::String (t + 1) + "  " + kTracks[(size_t) t].name, true, ((mask >> t) & 1) != 0);
    menu.addSubMenu ("Mutes", mutes);
    return menu;
}

SongRowMenu::Outcome SongRowMenu::apply (int choice, int row, SongEditing& editing)
{
    if (choice == kInsertAbove || choice == kInsertBelow)
        return { true, editing.insertRow (row), choice == kInsertBelow ? row + 1 : row };
    // After the last row is deleted this number lies past the end, so the caller must fit it to
    // the song.
    if (choice == kDelete)
        return { true, editing.removeRow (row), row };
    if (choice >= kFirstMute && choice <= kLastMute)
        return { true, editing.toggleMute (row, choice - kFirstMute), row };
    // A dismissed menu gives 0 and ends here with done false.
    return {};
}
} // namespace tarvo::ui
