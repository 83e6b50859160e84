/*
 * Holds the fixed table of the window's buttons, each with an id, a caption and a page, and finds
 * a button's position in it by id.
 */
#include "ui/project/ProjectButtons.h"

namespace tarvo::ui::project
{
// Captions repeat (UP, DOWN, CLEAR and DELETE each occur twice), so only the id identifies a
// button. PresetsPage attaches its actions by these ids, and one renamed only here would leave its
// button without that action. More rows than kButtonCount do not compile, so the count has to grow
// with the table.
const std::array<ButtonRow, kButtonCount> kButtons { {
    { "inverser", "LIGHT / DARK", Page::project },
    { "patchUp", "UP", Page::project },
    { "patchDown", "DOWN", Page::project },
    { "loadAll", "LOAD ALL", Page::project },
    { "loadKit", "LOAD KIT", Page::project },
    { "loadPat", "LOAD PATTERNS", Page::project },
    { "saveSound", "SAVE PATCH", Page::project },
    { "playSon", "PLAY", Page::project },
    { "loadSound", "LOAD PATCH", Page::project },
    { "srcMes", "MY SOUNDS", Page::project },
    { "srcPres", "PRESETS", Page::project },
    { "srcUsine", "FACTORY", Page::project },
    { "srcTri", "BY PRESET", Page::project },
    { "loadSample", "LOAD...", Page::samples },
    { "clearSample", "CLEAR", Page::samples },
    { "smpReveal", "REVEAL", Page::samples },
    { "smpBank", "BANK", Page::samples },
    { "smpPrev", "< TAKE", Page::samples },
    { "smpNext", "TAKE >", Page::samples },
    { "save", "SAVE", Page::project },
    { "saveAs", "SAVE AS", Page::project },
    { "export", "EXPORT", Page::project },
    { "rename", "RENAME", Page::project },
    { "presUp", "UP", Page::project },
    { "presDown", "DOWN", Page::project },
    { "close", "CLOSE", Page::project },
    { "defauts", "DEFAULTS", Page::shortcuts },
    { "dispo", "AZERTY", Page::shortcuts },
    { "midiLoad", "LOAD PROFILE", Page::midi },
    { "midiSave", "SAVE AS PROFILE", Page::midi },
    { "midiDelete", "DELETE", Page::midi },
    { "midiPickup", "PICKUP", Page::midi },
    { "songMode", "SONG MODE", Page::song },
    { "minus", "-", Page::song },
    { "plus", "+", Page::song },
    { "rowIns", "INSERT", Page::song },
    { "rowDel", "DELETE", Page::song },
    { "playRow", "PLAY ROW", Page::song },
    { "songStop", "STOP", Page::song },
    { "songCopy", "COPY", Page::song },
    { "songClear", "CLEAR", Page::song },
    { "songPaste", "PASTE", Page::song },
    { "songExport", "EXPORT SONG", Page::song },
} };

int buttonIndex (const juce::String& id)
{
    // Compares the exact text, case included, and returns the first match: "inverser" gives 0,
    // "patchDown" gives 2. An unknown id gives -1, which a caller must rule out before using the
    // result as an index.
    for (int i = 0; i < kButtonCount; ++i)
        if (id == kButtons[(size_t) i].id)
            return i;
    return -1;
}
} // namespace tarvo::ui::project
