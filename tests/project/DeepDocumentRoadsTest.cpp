// A document of 180 KB whose nesting stands behind a quote the framework's parser did not
// read as one: through a host's state, a preset and a sound file it is refused with a
// message, and nothing changes (the parser's recursion used to end the process).
#include "editing/XmlReader.h"
#include "project/PresetDigest.h"
#include "project/ProcessorHarness.h"
#include "project/SoundFiles.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr int kLevels = 60000; // 180 KB of "<y>"

struct DeepCase
{
    const char* name;
    juce::String head; // before the levels
};

const DeepCase kDeepCases[] = {
    { "behind a quote in an end tag", "<x></x a=\"" },
    { "after an unquoted value", "<x a=b\"" },
    { "after a second '='", "<x a==\"" },
    { "plain", "" },
};

juce::String document (const juce::String& root, const DeepCase& c)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">" + c.head
           + juce::String::repeatedString ("<y>", kLevels) + "\"/></" + root + ">\n";
}

// The text framed as a host stores a state.
juce::MemoryBlock packed (const juce::String& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getNumBytesAsUTF8() + 1);
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
    return out.getMemoryBlock();
}
} // namespace

TEST (DeepDocumentRoads, AHostStateIsRefusedWithAMessage)
{
    ProcessorRig rig;
    const auto hash = rig.p.getUndo().editHash();
    for (const auto& c : kDeepCases)
    {
        SCOPED_TRACE (c.name);
        const auto bytes = packed (document ("TARVO", c));
        ASSERT_GT (bytes.getSize(), 180000u);
        XmlReader::Outcome outcome;
        EXPECT_EQ (StateDocument::unpack (bytes.getData(), (int) bytes.getSize(), &outcome), nullptr);
        EXPECT_TRUE (outcome.text.isNotEmpty());
        rig.p.setStateInformation (bytes.getData(), (int) bytes.getSize());
        EXPECT_EQ (rig.p.getUndo().editHash(), hash);
    }
}

TEST (DeepDocumentRoads, APresetIsRefusedWithAMessage)
{
    ProcessorRig rig;
    const auto hash = rig.p.getUndo().editHash();
    const auto preset = PresetLibrary::folder().getChildFile ("Deep.xml");
    for (const auto& c : kDeepCases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (preset.replaceWithText (document ("TARVO", c)));
        auto fault = PresetLoading::LoadFault::none;
        EXPECT_FALSE (rig.p.getPresetLoading().load (preset, PresetPart::whole, &fault));
        EXPECT_EQ (fault, juce::String (c.head).isEmpty() ? PresetLoading::LoadFault::tooDeep : PresetLoading::LoadFault::notXml);
        EXPECT_EQ (rig.p.getUndo().editHash(), hash);
        EXPECT_FALSE (readPresetDigest (preset).document);
        EXPECT_FALSE (readFavouriteMark (preset));
    }
}

TEST (DeepDocumentRoads, ASoundFileIsRefusedWithAMessage)
{
    ProcessorRig rig;
    const auto hash = rig.p.getUndo().editHash();
    const auto sound = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("deep.tvsound");
    for (const auto& c : kDeepCases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (sound.replaceWithText (document ("TARVO_SOUND", c)));
        bool loaded = true;
        EXPECT_EQ (rig.p.getSounds().load (sound, 2, &loaded), "NOT A SOUND FILE: deep.tvsound");
        EXPECT_FALSE (loaded);
        EXPECT_EQ (rig.p.getUndo().editHash(), hash);
    }
}
