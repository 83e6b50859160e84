// Where a preset's track samples resolve, read from its bytes alone: the files a whole
// load of the preset puts on the tracks (from the first "samples" element, the one the
// load reads), or no answer where the load takes no "samples" element.
#include "project/PresetSampleFiles.h"
#include "project/ProcessorHarness.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

// The real load is the reference. Each case is written as a preset, its print is taken from the
// bytes, and the same file is then loaded into a processor whose track files must give the same
// print.
TEST (PresetSampleFiles, ReadsWhereTheLoadResolvesOrGivesNoAnswer)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName();
    const auto folder = PresetLibrary::sampleFolder();
    // The '>' would end the tag early for a reader that ignores quotes, and the '&' has to be
    // escaped in the XML.
    for (const auto* name : { "drive/odd>name.wav", "drive/a&b.wav", "drive/plain.wav" })
        writeConstantWav (juce::File (home).getChildFile (name), 0.05, 8000.0, { 0.2f });
    writeConstantWav (folder.getChildFile ("kit/snare.wav"), 0.05, 8000.0, { 0.2f });
    // Target of the "found by name" case: that preset gives /gone/kick.wav, and this file in the
    // sample folder shares only its name.
    writeConstantWav (folder.getChildFile ("found/kick.wav"), 0.05, 8000.0, { 0.2f });
    writeConstantWav (folder.getChildFile ("1e999"), 0.05, 8000.0, { 0.2f }); // a relative path that reads as a number

    struct Case
    {
        const char* name;
        juce::String samples; // the document's children
        // Whether a print must come back. A false row demands no answer at all, since a wrong
        // print would be worse than none.
        bool answers;
        // Rows that leave this out get the plain root; the last rows set it to test the root's own
        // tag.
        juce::String root = "TARVO"; // the root's start tag, without its '<' and '>'
    };
    const auto plain = "<samples file0=\"" + home + "/drive/plain.wav\" file3=\"\"/>";
    const auto odd = "<samples file0=\"" + home + "/drive/odd>name.wav\"/>";
    const auto wideBlank = juce::String::fromUTF8 ("\xe3\x80\x80"); // a blank in some locales only
    // A "samples" element counts only as a direct child of the root. The same text inside an
    // attribute value or one level deeper is a decoy, and with two real elements the print must be
    // that of the first.
    const Case cases[] = {
        { "a file where it was", plain, true },
        { "'>' in a value", "<samples file0=\"" + home + "/drive/odd>name.wav\" file1=\"" + home + "/drive/plain.wav\"/>", true },
        { "single quotes", "<samples file2='" + home + "/drive/plain.wav'/>", true },
        { "an escaped '&'", "<samples file0=\"" + home + "/drive/a&amp;b.wav\"/>", true },
        { "found by name", "<samples file5=\"/gone/kick.wav\"/>", true },
        { "inside the sample folder", "<samples file1=\"/gone/snare.wav\" rel1=\"kit/snare.wav\"/>", true },
        { "open, with children", "<samples file0=\"" + home + "/drive/plain.wav\"><x/></samples>", true },
        { "a comment", "<!-- x -->" + plain, true },
        { "two elements: the first is read", plain + odd, true },
        { "a longer tag name", "<samplesx file0=\"" + home + "/drive/plain.wav\"/>", false },
        { "none", "<bank file0=\"" + home + "/drive/plain.wav\"/>", false },
        { "a blank after '<': the load refuses it", "< samples file0=\"" + home + "/drive/plain.wav\"/>", false },
        { "a decoy in a value, the element after a blank",
          "<x a=\"<samples file0='" + home + "/drive/odd>name.wav'/>\"/>< samples file0=\"" + home + "/drive/plain.wav\"/>", false },
        { "a decoy in a value alone", "<x a=\"<samples file0='" + home + "/drive/plain.wav'/>\"/>", false },
        { "a decoy deeper down alone", "<x>" + plain + "</x>", false },
        { "a vertical tab after '<', then another", "<\vsamples file0=\"" + home + "/drive/plain.wav\"/>" + odd, false },
        { "a wide blank after the name, then another", "<samples" + wideBlank + "file0=\"" + home + "/drive/plain.wav\"/>" + odd, false },
        { "a path that reads as a number", "<samples file1=\"/gone/snare.wav\" rel1=\"1e999\"/>", true },
        // A decoy the framework's parser took where the print read the element after it.
        { "a decoy behind an unquoted value", "<x a=b>" + odd + "</x>" + plain, false },
        { "a decoy behind an empty value", "<x a=>" + odd + "</x>" + plain, false },
        { "a decoy behind a second '='", "<x a==\"1\">" + odd + "</x>" + plain, false },
        { "a root ended at an unquoted value", plain, false, "TARVO a=b" },
        { "markup in a quoted value before the element", "<x a=\"<x b=c>\">" + odd + "</x>" + plain, true },
        { "another root", plain, false, "OTHER" },
        { "the root's tag in other letters", plain, true, "tarvo" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The end tag takes the root only up to its first space, so "TARVO a=b" is closed by
        // "TARVO" and the attribute stays in the start tag.
        const auto text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + c.root + ">" + c.samples + "</"
                          + c.root.upToFirstOccurrenceOf (" ", false, false) + ">\n";
        const auto preset = PresetLibrary::folder().getChildFile ("Odd.xml");
        ASSERT_TRUE (preset.replaceWithText (text));
        // The bytes are read back from the file instead of taken from the text, because
        // replaceWithText turns line ends into CR LF by default. The print and the load thus see
        // the same content.
        juce::MemoryBlock bytes;
        ASSERT_TRUE (preset.loadFileAsData (bytes));
        const auto print = presetSamplesPrint (bytes, folder);
        EXPECT_EQ (print.has_value(), c.answers);
        // A new processor for each case, so no track keeps a file from the case before.
        ProcessorRig rig;
        // Track 7 starts with a file that no case names. The print knows nothing of it, so the two
        // prints agree only if a whole load also clears the tracks the preset leaves empty.
        ASSERT_TRUE (rig.p.getSamples().loadSample (7, juce::File (home).getChildFile ("drive/plain.wav"), true));
        const bool loaded = rig.p.getPresetLoading().load (preset, PresetPart::whole);
        // Without a print there is nothing to compare, and whether the load itself succeeded is
        // left open.
        if (! print)
            continue;
        ASSERT_TRUE (loaded);
        EXPECT_EQ (*print, trackFilesPrint (rig.p.getSamples().trackFiles()));
        // Guards against an empty match: if neither side found a file, the comparison above would
        // pass without proving anything.
        EXPECT_NE (*print, trackFilesPrint ({})) << "the load put files on the tracks";
    }
}
