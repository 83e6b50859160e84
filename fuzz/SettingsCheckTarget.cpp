#include "fuzz/FuzzTargets.h"
#include "project/SettingsCheck.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <cstring>

namespace tarvo::fuzz
{
namespace
{
using SettingsCheck::Verdict;

// The value as the framework's loader takes it from its element.
juce::String valueOf (const juce::XmlElement& e)
{
    if (const auto* child = e.getFirstChildElement())
        return child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    return e.getStringAttribute ("val");
}

// What the framework does with a settings file it reads: parses it whole, keeps the last
// value of each name, parses each kept value as XML again (as its save does, and its audio
// setup's reader), and sizes the state's block by the number its text claims.
void readAsTheFrameworkDoes (const juce::String& text)
{
    const auto document = juce::parseXMLIfTagMatches (text, "PROPERTIES");
    if (document == nullptr)
        return;
    juce::StringPairArray values (false);
    for (const auto* e : document->getChildWithTagNameIterator ("VALUE"))
        if (const auto name = e->getStringAttribute ("name"); name.isNotEmpty()) // nameless: passed over unwritten
            values.set (name, valueOf (*e));
    for (const auto& value : values.getAllValues())
        juce::ignoreUnused (juce::parseXML (value));
    const auto state = values["filterState"];
    juce::MemoryBlock block;
    if (block.fromBase64Encoding (state) && block.getSize() > (size_t) state.length())
        std::abort();
}
} // namespace

void readSettingsBytes (const std::uint8_t* data, std::size_t size)
{
    const auto result = SettingsCheck::check (data, size);
    if (result.verdict == Verdict::sound)
    {
        const auto* text = reinterpret_cast<const char*> (data);
        readAsTheFrameworkDoes (juce::String::fromUTF8 (text, (int) strnlen (text, size)));
    }
    else if (result.verdict == Verdict::cleaned)
    {
        // What is written in the file's place reads as sound, and safely.
        const auto& clean = result.cleanText;
        if (SettingsCheck::check (clean.toRawUTF8(), clean.getNumBytesAsUTF8()).verdict != Verdict::sound)
            std::abort();
        readAsTheFrameworkDoes (clean);
    }
}
} // namespace tarvo::fuzz
