#include "project/SettingsValues.h"

#include "editing/XmlNames.h"
#include "editing/XmlReader.h"
#include "project/SettingsSyntax.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <string_view>
#include <vector>

namespace tarvo::SettingsValues
{
namespace
{
// The value the framework decodes as base64 before the processor reads it.
constexpr const char* kStateName = "filterState";
// The framework's own base64 digits, in order; its size is a decimal int.
constexpr const char* kBase64Digits = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
constexpr int kMostSizeDigits = 10;
// The audio setup and the channel masks the framework's device manager parses digit by
// digit, at a cost that grows with the square of their length.
constexpr const char* kAudioSetupName = "audioSetup";
constexpr const char* kDeviceSetupTag = "DEVICESETUP";
constexpr const char* kMaskNames[] { "audioDeviceInChans", "audioDeviceOutChans" };
// A value's XML stands below the file's PROPERTIES and VALUE once written.
constexpr int kFileLevels = 2;
// The file's own names, pooled beside the values' names.
constexpr std::size_t kFileNames = 4;

// Whether every byte is one of `set`, looked up in a table: the text may be long.
bool onlyOf (std::string_view text, std::string_view set)
{
    std::array<bool, 256> in {};
    for (const auto c : set)
        in[(unsigned char) c] = true;
    return std::all_of (text.begin(), text.end(), [&in] (char c) { return in[(unsigned char) c]; });
}

// The framework sizes its block by the number before the dot, whatever the text holds.
bool stateIsSound (const juce::String& state)
{
    const std::string_view text (state.toRawUTF8(), state.getNumBytesAsUTF8());
    if (text.empty())
        return true; // nothing decoded
    const auto dot = text.find ('.');
    if (dot < 1 || dot > (std::size_t) kMostSizeDigits)
        return false;
    const auto size = text.substr (0, dot), digits = text.substr (dot + 1);
    if (! onlyOf (size, "0123456789") || ! onlyOf (digits, kBase64Digits))
        return false;
    const auto claimed = std::stoll (std::string (size));
    return claimed <= INT_MAX && (std::size_t) ((claimed * 8 + 5) / 6) == digits.size();
}

bool nameIsSound (const juce::String& name)
{
    return name.isNotEmpty() && name.getNumBytesAsUTF8() <= kMaxNameBytes && ! SettingsSyntax::hasControl (name);
}

bool masksAreSound (pugi::xml_node setup)
{
    if (! XmlReader::hasTag (setup, kDeviceSetupTag))
        return true; // the device manager reads nothing else
    for (const auto a : setup.attributes())
        for (const auto* mask : kMaskNames)
            if (const std::string_view digits (a.value()); std::strcmp (a.name(), mask) == 0
                                                           && (digits.size() > kMaxChannels || digits.find_first_not_of ("01") != std::string_view::npos))
                return false;
    return true;
}

// An element's name and its attributes' names; false when one is not plain.
bool plainNamesOf (pugi::xml_node element, std::vector<std::string_view>& names)
{
    bool plain = SettingsSyntax::isPlainName (element.name());
    names.emplace_back (element.name());
    for (const auto a : element.attributes())
    {
        plain = plain && SettingsSyntax::isPlainName (a.name());
        names.emplace_back (a.name());
    }
    return plain;
}

// The names of a tree's elements and attributes; false at the first that is not plain.
bool plainNamesBelow (pugi::xml_node top, std::vector<std::string_view>& names)
{
    struct Walk : pugi::xml_tree_walker
    {
        std::vector<std::string_view>& names;
        bool plain = true;
        explicit Walk (std::vector<std::string_view>& n) : names (n) {}
        bool for_each (pugi::xml_node& n) override
        {
            plain = n.type() != pugi::node_element || plainNamesOf (n, names);
            return plain;
        }
    } walk (names);
    return plainNamesOf (top, names) && top.traverse (walk) && walk.plain;
}
} // namespace

bool Admission::namesFit (pugi::xml_node top)
{
    std::vector<std::string_view> found;
    if (! plainNamesBelow (top, found))
        return false;
    std::unordered_set<std::string> fresh;
    for (const auto& n : found)
        if (names.count (std::string (n)) == 0)
            fresh.emplace (n);
    if (names.size() + fresh.size() + kFileNames > XmlNames::kMaxNames)
        return false;
    names.merge (fresh);
    return true;
}

bool Admission::admit (const juce::String& name, const juce::String& value)
{
    if (! nameIsSound (name) || SettingsSyntax::hasControl (value))
        return false;
    if (name == kStateName)
        return stateIsSound (value);
    const auto* utf8 = value.toRawUTF8();
    const std::string_view text (utf8, value.getNumBytesAsUTF8());
    if (text.size() > kMaxValueBytes)
        return false;
    if (! value.trimStart().startsWithChar ('<'))
        return true; // the framework parses a text as XML only where it starts with '<' after blanks
    if (SettingsSyntax::trapsTheFramework (text) || SettingsSyntax::decode (text).damaged)
        return false;
    const auto parsed = XmlReader::parse (utf8, text.size(), XmlReader::kMaxDepth - kFileLevels);
    const auto element = parsed->ok() ? XmlReader::toElement (parsed->root()) : nullptr;
    return element != nullptr && ! SettingsSyntax::hasElementAfterText (*element)
           && (name != kAudioSetupName || masksAreSound (parsed->root())) && namesFit (parsed->root());
}
} // namespace tarvo::SettingsValues
