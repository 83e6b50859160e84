// The host form's text is the document as it always was, byte for byte, and a
// load of it saves the same text again.
#include "project/ProcessorHarness.h"
#include "project/RepresentativeState.h"
#include "project/StateHarness.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
juce::String hostText (TarvoAudioProcessor& p)
{
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    return juce::String::fromUTF8 (static_cast<const char*> (saved.getData()) + 8, (int) saved.getSize() - 9);
}
} // namespace

TEST (StateFormat, TheHostFormIsTheDocumentTextAsBefore)
{
    const auto golden = juce::File (TARVO_TEST_DATA_DIR).getChildFile ("state-document.xml").loadFileAsString();
    ASSERT_TRUE (golden.startsWith ("<?xml"));
    ProcessorRig rig;
    buildRepresentativeState (rig.p);
    const auto text = hostText (rig.p);
    EXPECT_TRUE (text == golden) << firstDifference (text, golden);

    ProcessorRig other;
    juce::MemoryBlock saved;
    rig.p.getStateInformation (saved);
    other.p.setStateInformation (saved.getData(), (int) saved.getSize());
    const auto again = hostText (other.p);
    EXPECT_TRUE (again == golden) << firstDifference (again, golden);
}
