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

// What the framework does with a settings file it reads: parses it whole, parses each value
// as XML again (as its save does, and its audio setup's reader), and sizes the state's
// block by the number its text claims.
void readAsTheFrameworkDoes (const juce::String& text)
{
    const auto document = juce::parseXMLIfTagMatches (text, "PROPERTIES");
    if (document == nullptr)
        return;
    for (const auto* e : document->getChildWithTagNameIterator ("VALUE"))
    {
        const auto name = e->getStringAttribute ("name");
        if (name.isEmpty())
            continue; // passed over unwritten
        const auto value = valueOf (*e);
        juce::ignoreUnused (juce::parseXML (value));
        juce::MemoryBlock state;
        if (name == "filterState" && state.fromBase64Encoding (value) && state.getSize() > (size_t) value.length())
            std::abort();
    }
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
