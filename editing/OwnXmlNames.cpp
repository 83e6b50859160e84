#include "editing/OwnXmlNames.h"

#include <algorithm>
#include <iterator>

namespace tarvo::XmlNames
{
namespace
{
// In byte order, for a binary search.
constexpr std::string_view kOwnNames[] = {
    "KEY", "MIDILEARN", "MIDIPROFIL", "PARAM", "SHORTCUTS", "TARVO", "TARVO_SOUND",
    "abl", "ac", "appareil", "bank", "bpm", "c", "cc", "cd", "code", "commande", "current",
    "dir", "extended", "favori", "fx", "i", "id", "k", "key", "label", "len", "lfo", "link",
    "lk", "ln", "m", "machine", "mapping", "midimap", "mu", "n", "note", "of", "on", "p",
    "padbase", "param", "pat", "patmode", "patterns", "pickup", "preset", "presetMatch", "print",
    "profil", "r", "reloadkey", "reloadnote", "reloadquoi", "rep", "rt", "sample", "samplerel",
    "samples", "saved", "sl", "song", "spd", "st", "state", "t", "trk", "v", "value",
    "version", "vm",
};

// Names written with a number after them, from 0 to below `count`: the pads' notes and
// keys, the knobs' controllers (16 slots, as older layouts stored), the paths of the 16
// tracks and the 48 bank slots.
struct Numbered
{
    std::string_view stem;
    unsigned count;
};
constexpr Numbered kNumberedNames[] = {
    { "cc", 16 }, { "file", 48 }, { "key", 16 }, { "note", 16 }, { "rel", 48 },
};

template <typename T, std::size_t N, typename Key>
constexpr bool inByteOrder (const T (&table)[N], Key key)
{
    for (std::size_t i = 1; i < N; ++i)
        if (! (key (table[i - 1]) < key (table[i])))
            return false;
    return true;
}
static_assert (inByteOrder (kOwnNames, [] (std::string_view s) { return s; }));
static_assert (inByteOrder (kNumberedNames, [] (const Numbered& n) { return n.stem; }));

bool isPlainOwn (std::string_view name) { return std::binary_search (std::begin (kOwnNames), std::end (kOwnNames), name); }

// A stem and the decimal number after it, written without a leading zero.
bool isNumberedOwn (std::string_view name)
{
    auto digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
        --digits;
    const auto number = name.substr (digits);
    if (number.empty() || number.size() > 3 || (number.size() > 1 && number[0] == '0'))
        return false;
    unsigned value = 0;
    for (const char c : number)
        value = value * 10 + (unsigned) (c - '0');
    const auto stem = name.substr (0, digits);
    const auto* found = std::lower_bound (std::begin (kNumberedNames), std::end (kNumberedNames), stem,
                                          [] (const Numbered& n, std::string_view s) { return n.stem < s; });
    return found != std::end (kNumberedNames) && found->stem == stem && value < found->count;
}
} // namespace

bool isOwn (std::string_view name) { return isPlainOwn (name) || isNumberedOwn (name); }
} // namespace tarvo::XmlNames
