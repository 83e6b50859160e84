#pragma once

#include <juce_core/juce_core.h>

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <unordered_set>

// Which values of the standalone app's settings file the framework may hold: each one it
// reads back as it is, at a cost in proportion to its bytes, and so do the parts that
// read it after (the processor's state decoded by its size, the audio setup's channel
// masks). Any thread.
namespace tarvo::SettingsValues
{
// The app writes short names and values; only its state grows with the instrument.
constexpr std::size_t kMaxNameBytes = 256;
constexpr std::size_t kMaxValueBytes = 64 * 1024;
// A channel mask has a digit a channel; the framework's ALSA devices have at most 256.
constexpr std::size_t kMaxChannels = 256;

// The values of one file, admitted one by one: each sound by itself, and the names of
// their XML all together no more than the framework pools at a cost in proportion.
class Admission
{
public:
    // Whether the framework may hold this value of this name: a name of plain text within
    // kMaxNameBytes; no control character but tab and line ends; "filterState" empty or as
    // the framework encodes it ("size.base64", the size that of the text); any other value
    // within kMaxValueBytes and, where it starts with '<', XML the project's reader takes
    // without a document type, an instruction inside, a number for a control character,
    // a name beyond ASCII or an element after text; an audio setup's channel masks of
    // '0' and '1' within kMaxChannels.
    bool admit (const juce::String& name, const juce::String& value);

private:
    bool namesFit (pugi::xml_node top);

    std::unordered_set<std::string> names;
};
} // namespace tarvo::SettingsValues
