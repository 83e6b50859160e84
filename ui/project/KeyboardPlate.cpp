/*
 * Lays out a drawn computer keyboard and answers which key lies at a point or where a key code is.
 * Constant tables give each key's row, position and width in key units; buildPlate() makes a Grid
 * from the pixel rectangle and turns the entries into keys with pixel zones. Row 0 is built in
 * code, rows 1 to 4 come from the AZERTY or QWERTY table, and row 5 is common to both. The lookups
 * then search the finished vector in order, so a new rectangle needs a new plate.
 */
#include "ui/project/KeyboardPlate.h"

#include "editing/ComputerKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui::project
{
namespace
{
// What a table entry places: a run of one-unit character keys, a named key,
// a modifier, or the lower part of the key before it.
enum class Code
{
    run,
    lowerPart,
    escape,
    backspace,
    tab,
    enter,
    space,
    left,
    up,
    down,
    right,
    shift,
    caps,
    ctrl,
    option,
    cmd,
    fn
};

// Which part of its row a key covers: the whole height or one half.
enum class Half
{
    full,
    upper,
    lower
};

// The text is UTF-8: one key per character for a run, one label for a named key, and null for a
// lower part, which adds no key.
struct Entry
{
    int row;
    double x, width; // key units; a run's keys are one unit each
    const char* text;
    Code code;
    Half half = Half::full;
};

// The tables must fill their rows by hand: 12 letter keys from 1.5 end at 13.5, where RETURN takes
// the last unit up to 14.5. RETURN stands after the row 3 letters because its lower part must
// directly follow it.
constexpr Entry kAzertyRows[] = {
    { 1, 0.0, 0.0, u8"@&\u00e9\"'(\u00a7\u00e8!\u00e7\u00e0)-", Code::run },
    { 1, 13.0, 1.5, "DELETE", Code::backspace },
    { 2, 0.0, 1.5, "TAB", Code::tab },
    { 2, 1.5, 0.0, "AZERTYUIOP^$", Code::run },
    { 3, 0.0, 1.75, "CAPS", Code::caps },
    { 3, 1.75, 0.0, u8"QSDFGHJKLM\u00f9`", Code::run },
    { 2, 13.5, 1.0, "RETURN", Code::enter },
    { 3, 13.75, 0.75, nullptr, Code::lowerPart },
    { 4, 0.0, 1.25, "SHIFT", Code::shift },
    { 4, 1.25, 0.0, "<WXCVBN,;:=", Code::run },
    { 4, 12.25, 2.25, "SHIFT", Code::shift },
};

constexpr Entry kQwertyRows[] = {
    { 1, 0.0, 0.0, "`1234567890-=", Code::run },
    { 1, 13.0, 1.5, "DELETE", Code::backspace },
    { 2, 0.0, 1.5, "TAB", Code::tab },
    { 2, 1.5, 0.0, "QWERTYUIOP[]\\", Code::run },
    { 3, 0.0, 1.75, "CAPS", Code::caps },
    { 3, 1.75, 0.0, "ASDFGHJKL;'", Code::run },
    { 3, 12.75, 1.75, "RETURN", Code::enter },
    { 4, 0.0, 2.25, "SHIFT", Code::shift },
    { 4, 2.25, 0.0, "ZXCVBNM,./", Code::run },
    { 4, 12.25, 2.25, "SHIFT", Code::shift },
};

// The arrows form an upturned T: UP and DOWN share the column at 12.5 and split its height, while
// LEFT and RIGHT take the lower half beside them.
constexpr Entry kBottomRow[] = {
    { 5, 0.0, 1.0, "FN", Code::fn },
    { 5, 1.0, 1.0, "CTRL", Code::ctrl },
    { 5, 2.0, 1.0, "OPTION", Code::option },
    { 5, 3.0, 1.25, "CMD", Code::cmd },
    { 5, 4.25, 5.0, "SPACE", Code::space },
    { 5, 9.25, 1.25, "CMD", Code::cmd },
    { 5, 10.5, 1.0, "OPTION", Code::option },
    { 5, 11.5, 1.0, u8"\u2190", Code::left, Half::lower },
    { 5, 12.5, 1.0, u8"\u2191", Code::up, Half::upper },
    { 5, 12.5, 1.0, u8"\u2193", Code::down, Half::lower },
    { 5, 13.5, 1.0, u8"\u2192", Code::right, Half::lower },
};

constexpr double kEscapeWidth = 1.5;
constexpr double kFunctionKeyWidth = 13.0 / 12.0;
constexpr int kInset = 2;

int codeOf (Code c)
{
    using K = juce::KeyPress;
    switch (c)
    {
        case Code::escape: return K::escapeKey;
        case Code::backspace: return K::backspaceKey;
        case Code::tab: return K::tabKey;
        case Code::enter: return K::returnKey;
        case Code::space: return K::spaceKey;
        case Code::left: return K::leftKey;
        case Code::up: return K::upKey;
        case Code::down: return K::downKey;
        case Code::right: return K::rightKey;
        case Code::shift: return kShiftCode;
        case Code::caps: return kCapsCode;
        case Code::ctrl: return kCtrlCode;
        case Code::option: return kOptionCode;
        case Code::cmd: return kCmdCode;
        case Code::fn: return kFnCode;
        // Neither is a key with a code of its own; addEntries() handles both before it asks for
        // one.
        case Code::run:
        case Code::lowerPart: break;
    }
    return 0;
}

// The plate's rows in a rectangle, in fractional pixels.
struct Grid
{
    // The order of declaration matters: members are initialised in this order, and rowHeight is
    // computed from functionHeight.
    double x, y, unit, functionHeight, rowHeight;

    explicit Grid (juce::Rectangle<int> r)
        : x (r.getX()), y (r.getY()), unit (r.getWidth() / kPlateUnits), functionHeight (kFunctionRowShare * r.getHeight()),
          rowHeight ((r.getHeight() - functionHeight) / 5.0)
    {
    }

    // Row 0 has its own height and rows 1 to 5 share the rest: 280 pixels with a function row of
    // 30 leave 50 a row, so row 3 starts 30 + 2 * 50 = 130 below the top.
    double rowTop (int row) const { return row == 0 ? y : y + functionHeight + (row - 1) * rowHeight; }
    double height (int row) const { return row == 0 ? functionHeight : rowHeight; }

    juce::Rectangle<int> zone (int row, double at, double width, Half half = Half::full) const
    {
        double top = rowTop (row), high = height (row);
        if (half != Half::full)
        {
            high /= 2.0;
            if (half == Half::lower)
                top += high;
        }
        // The inset comes off all four sides, leaving about 4 pixels between neighbours: with x at
        // 0 and a unit of 40, a key at 1.5 starts at 62 and is 36 wide, and the next starts at
        // 102. The maximum keeps a tiny plate from giving negative sizes.
        return { juce::roundToInt (x + at * unit + kInset), juce::roundToInt (top + kInset),
                 juce::roundToInt (std::max (width * unit - 2 * kInset, 0.0)),
                 juce::roundToInt (std::max (high - 2 * kInset, 0.0)) };
    }
};

void addRun (std::vector<PlateKey>& keys, const Grid& grid, const Entry& e)
{
    double at = e.x;
    // Walks characters, not bytes, so an accented letter of two bytes still takes one unit.
    for (auto p = juce::CharPointer_UTF8 (e.text); ! p.isEmpty(); ++at)
    {
        // The label and the code come from the same normalised character, so what the key shows is
        // what later lookups compare.
        const auto c = (juce::juce_wchar) tarvo::keyIdentity ((int) p.getAndAdvance());
        keys.push_back ({ juce::String::charToString (c), (int) c, grid.zone (e.row, at, 1.0), {}, false });
    }
}

template <size_t N>
void addEntries (std::vector<PlateKey>& keys, const Grid& grid, const Entry (&entries)[N])
{
    for (const auto& e : entries)
    {
        if (e.code == Code::run)
            addRun (keys, grid, e);
        else if (e.code == Code::lowerPart)
            keys.back().zone2 = grid.zone (e.row, e.x, e.width);
        else
        {
            const int code = codeOf (e.code);
            // A negative code marks a modifier, which the lookups by code pass over.
            keys.push_back ({ juce::String (juce::CharPointer_UTF8 (e.text)), code, grid.zone (e.row, e.x, e.width, e.half), {},
                              code < 0 });
        }
    }
}
} // namespace

std::vector<PlateKey> buildPlate (juce::Rectangle<int> plate, bool azerty)
{
    using K = juce::KeyPress;
    const int functionKeys[] = { K::F1Key, K::F2Key, K::F3Key, K::F4Key,  K::F5Key,  K::F6Key,
                                 K::F7Key, K::F8Key, K::F9Key, K::F10Key, K::F11Key, K::F12Key };
    const Grid grid (plate);
    std::vector<PlateKey> keys;
    keys.push_back ({ "ESC", K::escapeKey, grid.zone (0, 0.0, kEscapeWidth), {}, false });
    for (int n = 1; n <= 12; ++n)
        keys.push_back ({ "F" + juce::String (n), functionKeys[n - 1],
                          grid.zone (0, kEscapeWidth + (n - 1) * kFunctionKeyWidth, kFunctionKeyWidth), {}, false });
    if (azerty)
        addEntries (keys, grid, kAzertyRows);
    else
        addEntries (keys, grid, kQwertyRows);
    addEntries (keys, grid, kBottomRow);
    return keys;
}

juce::Rectangle<int> keyZone (const std::vector<PlateKey>& keys, int keyCode)
{
    // Gives the first matching key's main zone without its lower part; an empty rectangle means
    // the code is not there or is a modifier's.
    for (const auto& k : keys)
        if (! k.modifier && tarvo::sameKey (k.keyCode, keyCode))
            return k.zone;
    return {};
}

bool isOnPlate (const std::vector<PlateKey>& keys, int keyCode)
{
    // Unlike keyZone(), this also asks for a zone with an area: on a plate too small to draw a
    // key, the key counts as missing.
    for (const auto& k : keys)
        if (! k.modifier && tarvo::sameKey (k.keyCode, keyCode) && ! k.zone.isEmpty())
            return true;
    return false;
}

const PlateKey* keyAt (const std::vector<PlateKey>& keys, juce::Point<int> point)
{
    // A point in the gap between keys hits none. The pointer refers into the caller's vector and
    // dangles once that is rebuilt or destroyed.
    for (const auto& k : keys)
        if (k.zone.contains (point) || k.zone2.contains (point))
            return &k;
    return nullptr;
}
} // namespace tarvo::ui::project
