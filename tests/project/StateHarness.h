#pragma once

// Loading state documents into a processor as a host does, and reading back
// what it saves.
#include "project/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <string>

namespace tarvo::test
{
inline juce::MemoryBlock packedText (const juce::String& text)
{
    juce::MemoryBlock packed;
    if (const auto xml = juce::XmlDocument::parse (text))
        StateDocument::pack (*xml, packed);
    return packed;
}

// Text framed as a packed state without parsing it: tag, length, text, NUL.
inline juce::MemoryBlock packedRaw (const juce::String& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getNumBytesAsUTF8() + 1);
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    return out.getMemoryBlock();
}

// The document text loaded through setStateInformation.
inline void loadText (TarvoAudioProcessor& p, const juce::String& text)
{
    const auto packed = packedText (text);
    p.setStateInformation (packed.getData(), (int) packed.getSize());
}

// The packed state's document changed by `change`, packed again.
inline juce::MemoryBlock editedState (const juce::MemoryBlock& state, const std::function<void (juce::XmlElement&)>& change)
{
    const auto document = StateDocument::unpack (state.getData(), (int) state.getSize());
    change (*document);
    juce::MemoryBlock packed;
    StateDocument::pack (*document, packed);
    return packed;
}

inline std::unique_ptr<juce::XmlElement> savedDocument (TarvoAudioProcessor& p)
{
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    return StateDocument::unpack (saved.getData(), (int) saved.getSize());
}

// Where two texts first differ, with some context, for a failure message.
inline std::string firstDifference (const juce::String& a, const juce::String& b)
{
    int i = 0;
    while (i < a.length() && i < b.length() && a[i] == b[i])
        ++i;
    return ("at " + juce::String (i) + ": \"" + a.substring (i - 60, i + 60) + "\" against \"" + b.substring (i - 60, i + 60) + "\"")
        .toStdString();
}

// A road a document's text takes into the instrument and back out, for a table of cases.
struct TextRoad
{
    const char* name;
    std::function<void (const juce::String&)> run;
};

// A document with the given elements after a root "TARVO".
inline juce::String document (const juce::String& inside)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TARVO>" + inside + "</TARVO>";
}
} // namespace tarvo::test
