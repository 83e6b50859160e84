#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The standalone app's settings file as the framework's own writer makes it
// (juce::PropertiesFile::saveAsXml), read back before it counts as written: by the
// framework's reading (juce::PropertiesFile::loadAsXml) and by the settings check's.
// The framework's parser only sees values the check has already passed, and the text
// made of them. Any thread.
namespace tarvo::SettingsWriter
{
// Names and values, in order.
using Pairs = std::vector<std::pair<juce::String, juce::String>>;

// What a reader makes of a written file: its names and values in order, none when it
// refuses the file.
using Reader = std::function<std::optional<Pairs> (const juce::String& text)>;

// The framework decodes an attribute's entities one by one, copying all it has read at
// each: a value costs the number of its entities times its length.
constexpr int kMaxValueEntities = 1024;
constexpr int kMaxFileEntities = 4096;

struct Written
{
    Pairs values;              // as the framework reads them from `text`
    juce::String text;         // the file, as the framework writes it
    juce::StringArray dropped; // the values that did not read back as written
};

// Writes the values as the framework writes them, each XML value as the element the
// framework's parser makes of it. A value whose element the framework cannot write on
// one line or whose text holds too many entities, or that either reader reads back
// otherwise, is dropped and the text made again, so that both read the text as `values`.
Written write (Pairs values, const Reader& check);

// What the framework's loader makes of a file's text.
std::optional<Pairs> readAsTheFramework (const juce::String& text);
} // namespace tarvo::SettingsWriter
