// What the preset lists read of a preset file without building its patterns: the same
// favourite mark, track sounds and tracks in use as the whole parse gives, and files
// cut short, not XML or not UTF-8 refused without harm.
#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"
#include "project/PresetDigest.h"
#include "project/ProcessorHarness.h"
#include "project/SoundDocument.h"
#include "project/StateSanitiser.h"
#include "project/XmlFiles.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Checks two light readers, readPresetDigest and readFavouriteMark, against a full parse of the
// same file. parsedWhole and markOf supply the reference, and expectAsTheWholeParse compares mark,
// step tracks and the sound of each track. Readable documents must agree on all of these, however
// odd they are. Unreadable ones must be refused by both the parse and the digest, while the mark
// may still be read if the damage comes late enough. A mark is any non-zero favori, so 3 counts as
// well as 1.
bool markOf (const juce::XmlElement& document)
{
    const auto* mapping = document.getChildByName ("mapping");
    return mapping != nullptr && mapping->getIntAttribute ("favori") != 0;
}

// The whole parse, cleaned as the sound lists clean a preset.
std::unique_ptr<juce::XmlElement> parsedWhole (const juce::File& file)
{
    auto document = readXmlFile (file);
    // A refused file stays null instead of being cleaned, and the caller asserts on it.
    if (document != nullptr)
    {
        StateSanitiser::sanitiseNumbers (*document);
        StateSanitiser::completeMachineParams (*document);
    }
    return document;
}

// The digest and the head read give what the whole parse gives.
void expectAsTheWholeParse (const juce::AudioProcessorValueTreeState& parameters, const juce::File& file)
{
    const auto whole = parsedWhole (file);
    const auto digest = readPresetDigest (file);
    // A fatal failure leaves only this helper, so a caller looping over cases goes on to the next
    // one.
    ASSERT_NE (whole, nullptr) << "the case is meant to be readable";
    ASSERT_NE (digest.document, nullptr);
    EXPECT_EQ (digest.favourite, markOf (*whole));
    EXPECT_EQ (readFavouriteMark (file), markOf (*whole));
    EXPECT_EQ (digest.stepTracks, SoundDocument::stepTracks (*whole));
    for (int t = 0; t < ParamIds::kTracks; ++t)
    {
        // The flags start out opposite, so if neither call set its flag the comparison below would
        // fail instead of passing by accident.
        bool wholeIdle = false, digestIdle = true;
        const auto a = SoundDocument::ofStateTrack (parameters, *whole, t, &wholeIdle);
        // The digest's document carries no patterns, so the tracks that have steps are handed over
        // separately as a mask. The whole document needs no such argument.
        const auto b = SoundDocument::ofStateTrack (parameters, *digest.document, t, digest.stepTracks, &digestIdle);
        // A track must give a sound from both documents or from neither; only then is there text
        // to compare.
        ASSERT_EQ (a != nullptr, b != nullptr) << "track " << t;
        if (a != nullptr)
        {
            EXPECT_EQ (a->toString(), b->toString()) << "track " << t;
            EXPECT_EQ (wholeIdle, digestIdle) << "track " << t;
        }
    }
}

juce::File writeBytes (const juce::String& name, const std::string& bytes)
{
    const auto file = PresetLibrary::folder().getChildFile (name + ".xml");
    // Written by length, so NUL bytes and invalid UTF-8 reach the file unchanged.
    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

std::string nested (int depth)
{
    // A depth of 2 gives <n><n></n></n>: balanced tags, so only the depth can be the reason for a
    // refusal.
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += "<n>";
    for (int i = 0; i < depth; ++i)
        s += "</n>";
    return s;
}
} // namespace

TEST (PresetDigest, ASavedPresetReadsAsTheWholeParseReadsIt)
{
    ProcessorRig rig;
    auto& p = rig.p;
    auto& bank = p.getPatterns();
    // Starts from an empty pattern, so that the step and lock set next are the only content of
    // pattern 0.
    bank.pattern (0) = seq::Pattern {};
    bank.pattern (0).tracks[2].steps[7].trig = 1;
    bank.pattern (0).tracks[2].steps[7].setLock (3, 0.25f);
    bank.pattern (90).tracks[9].steps[0].trig = 1;
    // The patterns were changed directly through references, so each of the two is then reported
    // to the bank as edited.
    for (const int p1 : { 0, 90 })
        bank.markEdited (p1);
    rig.param (ParamIds::cutoff (5)).setValueNotifyingHost (0.1f);
    const auto sample = writeConstantWav (PresetLibrary::sampleFolder().getChildFile ("one/hat.wav"), 0.1, 8000.0, { 0.2f });
    // The track gets its machine before the sample is loaded into it, which gives the preset a
    // sound that refers to a sample file.
    p.getMachines().select (12, MachineRegistry::indexOfId ("rm_play"));
    ASSERT_TRUE (p.getSamples().loadSample (12, sample, false));

    const auto preset = PresetLibrary::folder().getChildFile ("Saved.xml");
    ASSERT_TRUE (p.getPresetSaving().save (preset));
    // Toggled on the file already saved, so the mark goes from off to on; the digest must show it
    // below.
    ASSERT_TRUE (toggleFavouritePreset (preset).written);
    expectAsTheWholeParse (p.getParameterTree(), preset);

    const auto digest = readPresetDigest (preset);
    EXPECT_TRUE (digest.favourite);
    EXPECT_EQ (digest.document->getChildByName ("patterns"), nullptr) << "the patterns are walked over, not built";
    // The mask joins all patterns: bit 2 comes from pattern 0 and bit 9 from pattern 90. Reading
    // only the first pattern would miss track 9.
    EXPECT_NE (digest.stepTracks & (1u << 2), 0u);
    EXPECT_NE (digest.stepTracks & (1u << 9), 0u);
}

TEST (PresetDigest, OddButReadableDocumentsReadAsTheWholeParseReadsThem)
{
    ProcessorRig rig;
    // No expected values are listed; the full parse decides. Markup inside a comment or CDATA is
    // not an element, so in that case only track 6 has a real step. The entities &#49;&#48; spell
    // 10, so they must be decoded before the number is read. The NUL is added as a separate string
    // because a literal would end at it.
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        { "mapping after the patterns",
          "<TARVO><PARAM id=\"s1_cutoff\" value=\"900\"/><patterns><pat i=\"0\"><trk i=\"3\"><st i=\"0\"/></trk></pat></patterns>"
          "<mapping favori=\"1\"/></TARVO>" },
        { "names in capitals", "<TARVO><MAPPING favori=\"1\"/><PATTERNS><PAT><TRK i=\"4\"><ST/></TRK></PAT></PATTERNS></TARVO>" },
        { "an empty patterns", "<TARVO><mapping favori=\"1\"/><patterns/></TARVO>" },
        { "no patterns", "<TARVO><mapping favori=\"3\"/></TARVO>" },
        { "markup in a comment and in CDATA",
          "<TARVO><patterns><!-- <pat><trk i=\"1\"><st/></trk></pat> --><pat><trk i=\"2\"><![CDATA[<st/>]]></trk>"
          "<trk i=\"6\"><vm t=\"1\"/><st i=\"1\"/></trk></pat></patterns></TARVO>" },
        { "a quoted '>' and an entity", "<TARVO><patterns><pat a=\"x>y\"><trk z='>' i=\"&#49;&#48;\"><st/></trk></pat></patterns></TARVO>" },
        { "steps outside a track of a pattern",
          "<TARVO><patterns><trk i=\"1\"><st/></trk><pat><x><st/></x><trk i=\"5\"><lk><st/></lk></trk></pat></patterns></TARVO>" },
        { "a second patterns", "<TARVO><patterns><pat><trk i=\"1\"/></pat></patterns><patterns><pat><trk i=\"2\"><st/></trk></pat></patterns></TARVO>" },
        { "track numbers out of range",
          "<TARVO><patterns><pat><trk i=\"40\"><st/></trk><trk i=\"-1\"><st/></trk><trk i=\"x\"><st/></trk><trk i=\" 31\"><st/></trk>"
          "<trk><st/></trk></pat></patterns></TARVO>" },
        { "an instruction in the patterns", "<TARVO><mapping favori=\"1\"/><patterns><?pi x?><pat><trk i=\"2\"><st/></trk></pat></patterns></TARVO>" },
        { "a declaration, a doctype and a comment after",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE TARVO>\n<TARVO><mapping favori=\"1\"/><patterns><pat><trk i=\"0\"><st/></trk></pat>"
          "</patterns></TARVO>\n<!-- end -->\n" },
        { "a NUL ends the text", std::string ("<TARVO><mapping favori=\"1\"/><patterns><pat><trk i=\"8\"><st/></trk></pat></patterns></TARVO>")
                                     + std::string (1, '\0') + "<patterns><pat><trk i=\"9\"><st/>" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The case name is also the file name, so every case reads a file of its own.
        expectAsTheWholeParse (rig.p.getParameterTree(), writeBytes (c.name, c.bytes));
    }
}

TEST (PresetDigest, FilesCutShortOrNotXmlAreRefusedAndTheHeadKeepsItsMark)
{
    ProcessorRig rig;
    // Ends with a complete mapping. A case built on it can therefore keep its mark although the
    // rest of the file is broken.
    const std::string head = "<TARVO><PARAM id=\"s1_cutoff\" value=\"900\"/><mapping favori=\"1\"/>";
    // What decides the mark is where the damage lies. Bad bytes inside the patterns leave it
    // readable, but bad bytes directly after the mapping, inside it or before it give false. In
    // the decoy case the first mapping sits behind an unquoted value, which XML does not allow, so
    // its favori of 1 must not be taken.
    const struct
    {
        const char* name;
        std::string bytes;
        bool mark; // the head's mark is read, whatever follows the mapping
    } cases[] = {
        { "cut inside the patterns", head + "<patterns><pat i=\"0\"><trk i=\"3\"><st i=\"0\" v=\"0.5", true },
        { "the patterns never closed", head + "<patterns><pat i=\"0\"></pat>", true },
        { "not UTF-8 in the patterns", head + "<patterns><pat x=\"\xff\xfe\"/></patterns></TARVO>", true },
        { "nested too deep in the patterns", head + "<patterns>" + nested (40) + "</patterns></TARVO>", true },
        { "a blank before a name in the patterns", head + "<patterns><pat>< trk i=\"7\"><st/></trk></pat></patterns></TARVO>", true },
        { "a decoy mapping behind an unquoted value", "<TARVO><x a=b><mapping favori=\"1\"/></x><mapping favori=\"0\"/></TARVO>", false },
        { "an end tag's quote before the mapping", "<TARVO><x></x a=\"\"><mapping favori=\"1\"/></TARVO>", false },
        { "not UTF-8 right after the mapping", head + "\xff<patterns/></TARVO>", false },
        { "cut inside the mapping", "<TARVO><PARAM id=\"a\" value=\"1\"/><mapping favori=\"1\"", false },
        { "not UTF-8 in the mapping", "<TARVO><mapping favori=\"1\" x=\"\xff\"/></TARVO>", false },
        { "not XML", "garbage \x01 <<<>>> \"", false },
        { "empty", "", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = writeBytes (c.name, c.bytes);
        // Confirms the case itself: if the full parse accepted the file, a refusal by the digest
        // would be a disagreement.
        EXPECT_EQ (readXmlFile (file), nullptr) << "the whole parse refuses it too";
        EXPECT_EQ (readPresetDigest (file).document, nullptr);
        EXPECT_EQ (readFavouriteMark (file), c.mark);
    }
    // A missing file and a folder have no text to read: the digest comes back with a null document
    // and the mark is false.
    for (const auto& absent : { PresetLibrary::folder().getChildFile ("Missing.xml"), PresetLibrary::folder() })
    {
        EXPECT_EQ (readPresetDigest (absent).document, nullptr);
        EXPECT_FALSE (readFavouriteMark (absent));
    }
}

TEST (PresetDigest, TheHeadIsReadInPiecesUntilTheMappingEnds)
{
    ProcessorRig rig;
    // A mapping far past the first piece read, then a tail that is not even text.
    std::string bytes = "<TARVO>";
    // The entries take 27 characters plus the digits of i, about 184,900 bytes in all, so the
    // mapping starts beyond two pieces of 64 KiB.
    for (int i = 0; i < 6000; ++i)
        bytes += "<PARAM id=\"x" + std::to_string (i) + "\" value=\"0.5\"/>";
    // This mapping has a child and a separate end tag, so the reader has to go on to </mapping>
    // and cannot stop at the opening tag.
    bytes += "<mapping favori=\"1\"><midimap><m c=\"a\"/></midimap></mapping><patterns>";
    // The byte 0xff never occurs in UTF-8, so a reader that checked the whole file before
    // answering would fail here.
    bytes += std::string (200000, '\xff');
    ASSERT_GT (bytes.size(), 3u * 64 * 1024);
    EXPECT_TRUE (readFavouriteMark (writeBytes ("Long head", bytes)));
}
