#include "project/PackEntries.h"

#include "project/FileNames.h"
#include "project/SettingsSyntax.h"
#include "project/ZipEntryNames.h"

namespace korvel
{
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
    return { decoded.text.replaceCharacter ('\\', '/'), ! decoded.damaged && decoded.text == entry.filename,
             bytes.find ('\0') != std::string::npos || tarvo::hasControlCharacter (decoded.text) };
}
} // namespace korvel
