#include "project/PackEntries.h"

#include "project/FileNames.h"
#include "project/SettingsSyntax.h"
#include "project/ZipEntryNames.h"

#include <algorithm>
#include <vector>

namespace korvel
{
namespace
{
// A name that is not readable text as it is shown: its control characters made U+FFFD
// too, so that a NUL does not end it before its bad bytes and the rest of its path.
juce::String shownUnreadable (std::string bytes)
{
    std::replace (bytes.begin(), bytes.end(), '\0', '\x01');
    const auto text = tarvo::SettingsSyntax::wellFormed (bytes).text;
    std::vector<juce::juce_wchar> shown;
    shown.reserve (bytes.size() + 1);
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        shown.push_back (tarvo::isControlCharacter (c) ? juce::juce_wchar (0xfffd) : c);
    }
    shown.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (shown.data()));
}
} // namespace

PackEntries::PackEntries (const juce::File& pack, int maxEntries) : zip (pack)
{
    if (zip.getNumEntries() > maxEntries)
        return;
    if (const auto in = pack.createInputStream())
        names = zipEntryNameBytes (*in);
}

EntryName PackEntries::nameOf (int i, const juce::ZipFile::ZipEntry& entry) const
{
    if (i < 0 || (size_t) i >= names.size())
        return { entry.filename.replaceCharacter ('\\', '/'), false, tarvo::hasControlCharacter (entry.filename) };
    const auto& bytes = names[(size_t) i];
    const auto decoded = tarvo::SettingsSyntax::wellFormed (bytes);
    const bool readable = ! decoded.damaged && decoded.text == entry.filename;
    const bool control = bytes.find ('\0') != std::string::npos || tarvo::hasControlCharacter (decoded.text);
    const auto text = readable || ! control ? decoded.text : shownUnreadable (bytes);
    return { text.replaceCharacter ('\\', '/'), readable, control };
}
} // namespace korvel
