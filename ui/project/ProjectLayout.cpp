/*
 * Computes the project window's rectangles from a width, a height, the shown page and the pattern
 * bank. layOut makes an empty Layout and a Builder that writes into it by reference. frame has to
 * run first, since the other steps cut their parts from the tab band, strip, body and content it
 * sets. strips and samples then run for every page, and further steps follow only for PROJECT,
 * SHORTCUTS and MIDI. Buttons that no step places keep an empty rectangle.
 */
#include "ui/project/ProjectLayout.h"

namespace tarvo::ui::project
{
namespace
{
using Rect = Layout::Rect;

constexpr int kMargin = 14, kBand = 30, kTabGap = 6, kStrip = 30, kStripGap = 10;
// Tabs and LIGHT / DARK as wide as their labels need with some air, the status text gets the rest.
constexpr std::array<int, kPages> kTabWidths { 110, 80, 110, 130, 80 };
constexpr int kLightDarkWidth = 140, kStatusGap = 12;

struct StripButton
{
    const char* id;
    int width;
};
constexpr StripButton kSongStrip[] = { { "songMode", 150 }, { "minus", 44 },    { "plus", 44 },
                                       { "rowIns", 88 },    { "rowDel", 88 },   { "playRow", 110 },
                                       { "songStop", 88 },  { "songCopy", 88 }, { "songClear", 88 },
                                       { "songPaste", 88 }, { "songExport", 130 } };
constexpr int kSongGap = 8;
constexpr int kCloseWidth = 90;
constexpr const char* kSampleStrip[] = { "loadSample", "clearSample", "smpReveal", "smpPrev", "smpNext", "smpBank" };
constexpr int kSampleWidth = 140, kSampleGap = 10;
constexpr StripButton kShortcutRow[] = { { "defauts", 180 }, { "dispo", 150 } };
// The patch sources share their row by the characters of their longest labels ("BY MACHINE").
constexpr const char* kSourceIds[] = { "srcMes", "srcPres", "srcUsine", "srcTri" };
constexpr int kSourceWeights[] = { 9, 7, 7, 10 };
constexpr StripButton kMidiRow[] = { { "midiLoad", 170 }, { "midiSave", 200 }, { "midiDelete", 110 }, { "midiPickup", 170 } };

// Clamped cuts: never more than is left, never a negative amount.
Rect top (Rect& r, int n) { return r.removeFromTop (std::max (0, n)); }
Rect bottom (Rect& r, int n) { return r.removeFromBottom (std::max (0, n)); }
Rect left (Rect& r, int n) { return r.removeFromLeft (std::max (0, n)); }
Rect right (Rect& r, int n) { return r.removeFromRight (std::max (0, n)); }

struct Builder
{
    Layout& l;

    // The id must be in the button table: buttonIndex gives -1 for an unknown one, which the cast
    // turns into an index far past the array.
    Rect& at (const char* id) { return l.buttons[(size_t) buttonIndex (id)]; }

    // Buttons cut from the left of a row, each followed by a gap.
    template <size_t N>
    void row (Rect r, const StripButton (&buttons)[N], int gap)
    {
        for (const auto& b : buttons)
        {
            // r is the row's own copy. Once it is used up, the buttons that follow get width 0 at
            // its right edge.
            at (b.id) = left (r, b.width);
            left (r, gap);
        }
    }

    // Buttons cut from the left of a row: each but the last `width` wide, the last the rest.
    void split (Rect r, std::initializer_list<const char*> ids, int width, int gap)
    {
        size_t i = 0;
        for (auto* id : ids)
        {
            // The count goes up before the test, so the last id takes what remains, rounding
            // included: 386 pixels with width 124 and gap 6 give 124, 124 and 126.
            at (id) = ++i == ids.size() ? r : left (r, width);
            left (r, gap);
        }
    }

    void frame (int w, int h);
    void strips();
    void samples (int w);
    void shortcuts();
    void midi (int w);
    void presetColumn();
    void patternColumn (int bank);
    void soundColumn();
    void sourceRow();
    void lightDark();
};

// LIGHT / DARK at the right end of the tab band; the status text stops short of it.
void Builder::lightDark()
{
    auto& button = at ("inverser");
    button = { l.tabBand.getRight() - kLightDarkWidth, l.tabBand.getY(), kLightDarkWidth, 26 };
    // At the opening size the button starts at 1034 and the status text runs from 560 to 1022.
    // Without the max, setRight would pull the text's left edge back over the tabs when room is
    // short.
    l.status.setRight (std::max (l.status.getX(), button.getX() - kStatusGap));
}

void Builder::frame (int w, int h)
{
    Rect inner (kMargin, kMargin, std::max (0, w - 2 * kMargin), std::max (0, h - 2 * kMargin));
    l.tabBand = top (inner, kBand);
    auto band = l.tabBand;
    for (int p = 0; p < kPages; ++p)
    {
        l.tabs[(size_t) p] = left (band, kTabWidths[(size_t) p]);
        if (p + 1 < kPages)
            left (band, kTabGap);
    }
    band = l.tabBand.withLeft (l.tabs.back().getRight());
    left (band, kStatusGap);
    l.status = band;
    top (inner, kTabGap);
    l.pageArea = inner;
    l.strip = bottom (inner, kStrip);
    bottom (inner, kStripGap);
    l.body = inner;
    // Starts again from pageArea, so the strip and its gap are taken off a second time here. At
    // height 655, pageArea is 591 high, body 551 and content 521.
    auto content = l.pageArea;
    top (content, 22 + 8);
    bottom (content, kStrip + kStripGap);
    l.content = content;
}

void Builder::strips()
{
    auto song = l.strip; // the song buttons stop short of CLOSE
    right (song, kCloseWidth + kSongGap);
    row (song, kSongStrip, kSongGap);
    auto r = l.strip;
    for (auto* id : kSampleStrip)
    {
        at (id) = left (r, kSampleWidth);
        left (r, kSampleGap);
    }
    r = l.strip;
    at ("close") = right (r, kCloseWidth);
}

void Builder::samples (int w)
{
    auto area = l.body;
    bottom (area, 56);
    top (area, 28);
    // 70 % of the whole width, not of the body: 832 of 1188, which leaves 1160 - 832 - 16 = 312
    // for the detail.
    const int f = juce::jlimit (0, area.getWidth(), juce::roundToInt (w * 0.7));
    l.sampleList = left (area, f);
    left (area, 16);
    l.sampleDetail = area;
    auto rows = l.sampleList;
    top (rows, 26);
    // Rows share the height within 1 to 26: 441 pixels give 27 for a track, held to 26, and 18 for
    // a bank row. The lower limit lets rows run past a list that is too flat for them.
    const int trackRow = juce::jlimit (1, 26, rows.getHeight() / 16);
    for (int i = 0; i < 16; ++i)
        l.sampleRows[(size_t) i] = { rows.getX(), rows.getY() + i * trackRow, f, trackRow };
    const int bankRow = juce::jlimit (1, 26, rows.getHeight() / 24);
    const int half = f / 2;
    for (int i = 0; i < 48; ++i)
        l.bankRows[(size_t) i] = { rows.getX() + (i >= 24 ? half : 0), rows.getY() + (i % 24) * bankRow,
                                   std::max (0, half - 8), bankRow };
}

void Builder::shortcuts()
{
    auto keys = l.content;
    top (keys, 4);
    // Taken before the button row is cut, so the 68 pixels hold that row of 30 and a space of 38
    // above it.
    l.keyboardPlate = keys.withTrimmedBottom (68);
    row (bottom (keys, 30), kShortcutRow, 10);
    lightDark();
}

void Builder::midi (int w)
{
    auto area = l.content;
    top (area, 4);
    row (bottom (area, 30), kMidiRow, 10);
    bottom (area, 12);
    top (area, 26);
    // Three fifths of the whole width: 712 of 1188, which leaves 1160 - 712 - 14 = 434 for the
    // name and info.
    l.profileList = left (area, std::min (w, 3 * w / 5));
    left (area, 14);
    l.profileName = top (area, 30);
    top (area, 10);
    l.midiInfo = area;
}

void Builder::presetColumn()
{
    auto column = l.presetColumn;
    auto header = top (column, 26);
    at ("presDown") = right (header, 64);
    right (header, 6);
    at ("presUp") = right (header, 44);
    lightDark();
    top (column, 4);
    const auto buttons = bottom (column, 30);
    bottom (column, 8);
    l.presetList = column;
    split (buttons, { "loadAll", "loadKit", "loadPat" }, (l.presetColumn.getWidth() - 12) / 3, 6);
}

void Builder::patternColumn (int bank)
{
    auto column = l.patternColumn;
    const int x = column.getX(), y = column.getY(), w = column.getWidth();
    const int title = top (column, 30).getHeight();
    const int cell = std::max (0, (w - 14) / 2);
    // Cells run down the left half, then the right: k = 9 is the second on the right. Bank 7 ends
    // at index 127, the last entry, so the bank must stay within 0 to 7, as layOut ensures. The
    // pitch of 28 does not shrink with the column.
    for (int k = 0; k < 16; ++k)
        l.patternCells[(size_t) (bank * 16 + k)] = { k < 8 ? x : x + cell + 14, y + title + 28 * (k % 8), cell, 25 };
    top (column, 274);
    top (column, 30);
    const int row = juce::jlimit (1, 22, column.getHeight() / 8);
    for (int i = 0; i < 16; ++i)
        l.trackCells[(size_t) i] = { i < 8 ? x : x + w / 2, column.getY() + (i % 8) * row, std::max (0, w / 2 - 4), row };
}

void Builder::soundColumn()
{
    auto column = l.soundColumn;
    const int w = column.getWidth();
    top (column, 30 + 22);
    l.nameField = top (column, 30);
    top (column, 10);
    const int half = std::max (0, std::min (w, (w - 8) / 2));
    split (top (column, 30), { "save", "saveAs" }, half, 8);
    top (column, 8);
    split (top (column, 30), { "rename", "export" }, half, 8);
    top (column, 10);
    split (bottom (column, 30), { "saveSound", "playSon", "loadSound" }, std::min (w, (w - 16) / 3), 8);
    bottom (column, 8);
    // At the limit of 254, the summary takes 100 and the header, sources and gap 66, which still
    // leaves 88 for the sound list.
    l.patchSummary = column.getHeight() >= 254;
    if (l.patchSummary)
        top (column, 100);
    l.patchHeader = top (column, 30);
    auto header = l.patchHeader;
    const int high = std::min (26, header.getHeight());
    at ("patchDown") = right (header, 64).withHeight (high);
    right (header, 6);
    at ("patchUp") = right (header, 44).withHeight (high);
    l.sources = top (column, 30);
    sourceRow();
    top (column, 6);
    l.soundList = column;
}
void Builder::sourceRow()
{
    auto r = l.sources;
    const int room = std::max (0, r.getWidth() - 6 * 3);
    int weights = 0;
    for (int weight : kSourceWeights)
        weights += weight;
    // Of 360 pixels, 18 go to gaps and 342 are shared over 33 weights: 93, 72 and 72, rounded
    // down. The last button takes the remaining 105, so the row ends flush.
    for (size_t i = 0; i < std::size (kSourceIds); ++i)
    {
        at (kSourceIds[i]) = i + 1 == std::size (kSourceIds) ? r : left (r, room * kSourceWeights[i] / weights);
        left (r, 6);
    }
}
} // namespace

const Layout::Rect& Layout::button (const juce::String& id) const
{
    // An unknown id and a button that was not placed both give an empty rectangle, so a caller
    // cannot tell them apart. The static keeps the returned reference valid.
    static const Rect none;
    const int i = buttonIndex (id);
    return i < 0 ? none : buttons[(size_t) i];
}

float sheetScale (int width, int height)
{
    return std::min ({ 1.0f, (float) width / (float) kOpeningWidth, (float) height / (float) kOpeningHeight });
}

Layout layOut (int width, int height, Page shown, int bankShown)
{
    Layout l;
    Builder b { l };
    b.frame (width, height);
    b.strips();
    b.samples (width);
    if (shown == Page::shortcuts)
        b.shortcuts();
    else if (shown == Page::midi)
        b.midi (width);
    else if (shown == Page::project)
    {
        auto columns = l.content;
        // Taken from the whole width, margins included, so the last column is narrower: at 1188
        // the first two get 386 each and the sound column the remaining 360.
        const int third = (width - 28) / 3;
        l.presetColumn = left (columns, third);
        left (columns, 14);
        l.patternColumn = left (columns, third);
        left (columns, 14);
        l.soundColumn = columns;
        b.presetColumn();
        b.patternColumn (juce::jlimit (0, 7, bankShown));
        b.soundColumn();
    }
    return l;
}
} // namespace tarvo::ui::project
