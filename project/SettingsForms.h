#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <vector>

// The standalone app's settings file read as juce::PropertiesFile reads it: its binary
// form first ("PROP", then a little-endian count and names and values that each end in a
// NUL; "CPRP" and the same compressed by zlib), else its XML form (VALUE elements under
// PROPERTIES, each with a name and either an XML child or a "val" attribute). The XML
// is read by the project's reader, its entities decoded as the framework decodes them,
// blank text before a value's element passed over (the framework would read it in the
// element's place); bytes that are not well-formed UTF-8 damage only the value that holds them.
// Linear in the bytes. Any thread.
namespace tarvo::SettingsForms
{
// One value of the file, as the framework reads it.
struct Entry
{
    juce::String name;
    juce::String value;   // an XML child as the framework's one line of text
    bool damaged = false; // cut short, not well-formed UTF-8 (its name then made so), or a text the two parsers read otherwise
    // Its name so damaged: made well-formed it may read as another name, whose place it
    // then neither takes nor gives.
    bool nameDamaged = false;
};

struct Reading
{
    bool readable = false;
    juce::String reason;        // why not, in words
    std::vector<Entry> entries; // in the framework's order: a later value of a well-formed name takes the earlier one's place
};

Reading read (const void* bytes, std::size_t size);
} // namespace tarvo::SettingsForms
