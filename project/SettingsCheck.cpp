/*
 * Sorts the bytes of a settings file into sound, cleaned or unreadable. They are parsed into
 * entries, each entry is admitted or dropped, and the survivors go to SettingsWriter, which gets
 * readBack as a callback so that its text can be put through the same pass as the file. The
 * verdict then rests on comparing the written text with the input byte for byte.
 */
#include "project/SettingsCheck.h"

#include "project/SettingsForms.h"
#include "project/SettingsValues.h"
#include "project/SettingsWriter.h"

#include <cstring>
#include <unordered_map>

namespace tarvo::SettingsCheck
{
namespace
{
using SettingsWriter::Pairs;

Result unreadable (const juce::String& why) { return { Verdict::unreadable, why, {}, {}, {} }; }

// The file's values that pass, and the names of those that do not.
struct Passed
{
    bool readable = false;
    juce::String reason;
    Pairs values;
    juce::StringArray dropped;
};

Passed pass (const void* bytes, std::size_t size)
{
    auto reading = SettingsForms::read (bytes, size);
    if (! reading.readable)
        return { false, reading.reason, {}, {} };
    Passed passed { true, {}, {}, {} };
    SettingsValues::Admission admission;
    for (auto& entry : reading.entries)
    {
        if (! entry.damaged && admission.admit (entry.name, entry.value))
            passed.values.emplace_back (std::move (entry.name), std::move (entry.value));
        else
            passed.dropped.add (entry.name);
    }
    return passed;
}

// The check's own reading of a text it wrote: the values that pass.
std::optional<Pairs> readBack (const juce::String& text)
{
    auto passed = pass (text.toRawUTF8(), text.getNumBytesAsUTF8());
    return passed.readable ? std::optional<Pairs> (std::move (passed.values)) : std::nullopt;
}

bool sameBytes (const juce::String& text, const void* bytes, std::size_t size)
{
    // The lengths are compared first, so memcmp never reads past the end of either buffer.
    return text.getNumBytesAsUTF8() == size && std::memcmp (text.toRawUTF8(), bytes, size) == 0;
}

// The names of the written values whose text is not the one read from the file.
juce::StringArray changedValues (const Pairs& read, const Pairs& written)
{
    // The map points into `read`, which must stay unchanged while it is used; emplace keeps the
    // first value if a name occurs twice.
    std::unordered_map<juce::String, const juce::String*> before;
    for (const auto& [name, value] : read)
        before.emplace (name, &value);
    juce::StringArray changed;
    for (const auto& [name, value] : written)
        if (const auto at = before.find (name); at != before.end() && ! sameBytes (value, at->second->toRawUTF8(), at->second->getNumBytesAsUTF8()))
            changed.add (name);
    return changed;
}
} // namespace

bool valueIsSound (const juce::String& name, const juce::String& value)
{
    return SettingsValues::Admission().admit (name, value);
}

Result check (const void* bytes, std::size_t size)
{
    // Oversized input is refused before any parsing; the shift turns 128 * 1024 * 1024 bytes into
    // the 128 of the message.
    if (size > kMaxBytes)
        return unreadable ("larger than " + juce::String ((int) (kMaxBytes >> 20)) + " MB");
    auto passed = pass (bytes, size);
    if (! passed.readable)
        return unreadable (passed.reason);
    // This copy must come before the move on the next line, since changedValues needs the texts as
    // the file had them.
    const auto read = passed.values; // shares the texts
    const auto written = SettingsWriter::write (std::move (passed.values), readBack);
    Result result { Verdict::sound, {}, passed.dropped, changedValues (read, written.values), {} };
    result.dropped.mergeArray (written.dropped);
    for (const auto& [name, value] : written.values)
        result.values.set (name, value);
    // A file whose values all passed can still end up cleaned, with both name lists empty, when
    // only its form differs from the writer's.
    if (! sameBytes (written.text, bytes, size))
    {
        result.verdict = Verdict::cleaned;
        result.cleanText = written.text;
    }
    return result;
}
} // namespace tarvo::SettingsCheck
