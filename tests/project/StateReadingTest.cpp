// Reading stored documents: the clean-up of bad numbers, the completion of
// machine parameters, the clamps of the pattern reader and bad input.
#include "machines/MachineRegistry.h"
#include "project/ProcessorHarness.h"
#include "project/StateHarness.h"
#include "project/StateSanitiser.h"
#include "support/CpuTime.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvo;
using namespace tarvo::test;

// Checks that text which spells infinity or not-a-number is replaced by "0" where a number
// belongs, whatever its case, sign or surrounding spaces, and that all other text is left exactly
// as it was.
TEST (StateReading, NumbersThatAreNotFiniteBecomeZero)
{
    struct Case
    {
        const char* stored;
        const char* read;
    };
    // The word is not what counts: "1e999" has only digits but overflows a double to infinity, so
    // it goes, while "1e308" still fits and stays. Text such as "12ab" or an empty string is not
    // infinite and is not tidied up either.
    const Case cases[] = {
        { "1e999", "0" }, { "-inf", "0" }, { " NaN ", "0" }, { "nan(1)", "0" }, { "+Infinity", "0" }, { "-1e999", "0" },
        { "12ab", "12ab" }, { "s1_p1", "s1_p1" }, { "0.25", "0.25" }, { "", "" }, { "banana", "banana" }, { "1e308", "1e308" },
    };
    for (const auto& c : cases)
    {
        juce::XmlElement root ("TARVO"); // at a place that holds a number
        root.createNewChildElement ("patterns")->createNewChildElement ("pat")->setAttribute ("i", c.stored);
        StateSanitiser::sanitiseNumbers (root);
        EXPECT_EQ (root.getChildElement (0)->getChildElement (0)->getStringAttribute ("i"), c.read) << "\"" << c.stored << "\"";
    }
    // A parameter's value is a number, so any text that reads as not finite goes;
    // other attributes keep text that merely begins like a number word.
    for (const char* stored : { "nanz", "infinite", "-nan-x", "Inf pad" })
    {
        juce::XmlElement root ("TARVO");
        auto* param = root.createNewChildElement ("PARAM");
        param->setAttribute ("id", "seq_bpm");
        param->setAttribute ("value", stored);
        // The same text goes into "name" and "value" of one element, which shows that the choice
        // is made by attribute and not for the whole element.
        param->setAttribute ("name", stored);
        StateSanitiser::sanitiseNumbers (root);
        EXPECT_TRUE (std::isfinite (param->getDoubleAttribute ("value"))) << stored;
        EXPECT_EQ (param->getStringAttribute ("name"), stored);
    }
}

TEST (StateReading, ALegacyMachineChoiceGetsThatMachinesDefaults)
{
    ProcessorRig rig;
    // Parameter ids count tracks from 1 and the calls below count from 0, so "s4_machine" is track
    // 3. With no extended choice in the document, the legacy value is the machine index itself,
    // with no offset.
    loadText (rig.p, document ("<PARAM id=\"s4_machine\" value=\"4\"/>"));
    EXPECT_EQ (rig.p.getMachines().requested (3), 4);
    const auto& layout = MachineRegistry::get (4).layout;
    // The document holds none of the machine's parameters, so each is expected at the default of
    // machine 4. Those from layout.count upwards, which that machine does not use, are expected at
    // 0 and not at a value left from another machine.
    for (int k = 0; k < ParamIds::kMachineParams; ++k)
        EXPECT_FLOAT_EQ (rig.get (ParamIds::machineParam (3, k)), k < layout.count ? layout.specs[k].defaultValue : 0.0f) << k;
    EXPECT_FALSE (rig.p.getMachines().defaultsPending (3)) << "the swap keeps the loaded values";
}

// Works on the XML alone, with no processor, to show which values completion adds, which it leaves
// and which machine it takes the defaults from.
TEST (StateReading, CompletingKeepsStoredValuesAndFallsBackFromReservedSlots)
{
    juce::XmlElement root ("TARVO");
    auto* ext = root.createNewChildElement ("PARAM");
    ext->setAttribute ("id", ParamIds::machineExt (0));
    // The stored 100 stands for index 99, as the extended choice is one higher than the index.
    // That index cannot be used, so the legacy choice below, machine 2, decides.
    ext->setAttribute ("value", 100); // slot 99: reserved
    auto* legacy = root.createNewChildElement ("PARAM");
    legacy->setAttribute ("id", ParamIds::machine (0));
    legacy->setAttribute ("value", 2);
    auto* kept = root.createNewChildElement ("PARAM");
    kept->setAttribute ("id", ParamIds::machineParam (0, 1));
    // This one parameter is already stored, so completion must pass over it and fill in only the
    // ones around it.
    kept->setAttribute ("value", 0.9);
    StateSanitiser::completeMachineParams (root);

    const auto* p0 = root.getChildByAttribute ("id", ParamIds::machineParam (0, 0));
    ASSERT_NE (p0, nullptr);
    // Parameter 0 was absent, so it must have been added, with the default of machine 2. That also
    // proves the fallback to the legacy choice.
    EXPECT_FLOAT_EQ ((float) p0->getDoubleAttribute ("value"), MachineRegistry::get (2).layout.specs[0].defaultValue);
    EXPECT_EQ (root.getChildByAttribute ("id", ParamIds::machineParam (0, 1))->getDoubleAttribute ("value"), 0.9);
    // Track 5 is not mentioned in the document at all, yet completion writes its extended choice
    // as "0", which stands for none.
    EXPECT_EQ (root.getChildByAttribute ("id", ParamIds::machineExt (5))->getStringAttribute ("value"), "0");
}

TEST (StateReading, PatternValuesAreClampedAndBadIndicesSkipped)
{
    ProcessorRig rig;
    // Each number here is out of range, repeated or at a limit. As a rule a bad value is clamped,
    // while an element whose index is bad is skipped, because clamping an index would write over a
    // pattern, track or step that the document did not mean.
    loadText (rig.p, document (R"(<patterns current="300">
        <pat i="4"><trk i="2" len="99" spd="9" dir="7">
          <st i="1" rt="5" m="-30" p="120" v="3" cd="40">
            <lk t="40" v="0.5"/><lk t="7" v="0.1"/><lk t="7" v="0.2"/>
          </st>
          <st i="2" rt="6"><lk t="0"/><lk t="1"/><lk t="2"/><lk t="3"/><lk t="4"/><lk t="5"/><lk t="6"/><lk t="8"/><lk t="9"/></st>
          <st i="64"/><st/>
          <vm t="34" v="1"/><vm t="5" v="-2"/>
        </trk><trk i="16" len="3"/></pat>
        <pat i="128"><trk i="0" len="3"/></pat>
        <pat i="4"><trk i="0" len="0"/></pat>
      </patterns>)"));

    auto& bank = rig.p.getPatterns();
    // The current pattern is a value and not a place to write to, so 300 is clamped to the last
    // pattern, 127.
    EXPECT_EQ (bank.currentIndex(), 127);
    const auto& track = bank.pattern (4).tracks[2];
    EXPECT_EQ (track.length, 64);
    EXPECT_EQ (track.speed, 5);
    EXPECT_EQ (track.direction, 3);
    const auto& s1 = track.steps[1];
    // The step element gives no trigger of its own; being stored is enough to make it a step that
    // plays.
    EXPECT_EQ (s1.trig, 1);
    EXPECT_EQ (s1.ratchet, 1) << "rt 5 is not a ratchet";
    // Timing, probability, velocity and condition each go to the nearest end of their range: -30
    // to -23, 120 to 100, 3 to 1.0 and 40 to 15.
    EXPECT_EQ (s1.micro, -23);
    EXPECT_EQ (s1.probability, 100);
    EXPECT_EQ (s1.velocity, 1.0f);
    EXPECT_EQ (s1.condition, 15);
    // Three lock elements leave two locks, as the two for target 7 share one entry.
    ASSERT_EQ (s1.lockCount, 2);
    EXPECT_EQ (s1.locks[0].param, 33) << "lk t=40 becomes lock 33";
    EXPECT_EQ (s1.locks[1].param, 7);
    EXPECT_EQ (s1.locks[1].value, 0.2f) << "the second lock of a target wins";
    // Six is an accepted ratchet and is kept, although the lower number 5 was not: the reader
    // tests for certain values, not for a range.
    EXPECT_EQ (track.steps[2].ratchet, 6);
    EXPECT_EQ (track.steps[2].lockCount, 8) << "a ninth lock is dropped";
    // Pattern locks treat a target beyond the range differently from step locks: 34 is dropped and
    // not moved to 33, so only bit 5 is set. The value -2 is still clamped to 0.
    EXPECT_EQ (track.patternLocks.mask, (uint64_t) 1 << 5);
    EXPECT_EQ (track.patternLocks.values[5], 0.0f);
    // The second element for pattern 4 changes only track 0, where length 0 is raised to 1. Track
    // 2, read from the first element, keeps its length of 64.
    EXPECT_EQ (bank.pattern (4).tracks[0].length, 1) << "a repeated pattern adds to the first";
    // Had index 128 been clamped like the current pattern, track 0 here would have length 3.
    EXPECT_EQ (bank.pattern (127).tracks[0].length, 16) << "pattern 128 does not exist";
    // Track 2 still has the default 16 steps in all the other patterns, so its values landed in
    // pattern 4 alone.
    for (int i = 0; i < PatternBank::kPatterns; ++i)
        if (i != 4)
        {
            EXPECT_EQ (bank.pattern (i).tracks[2].length, 16) << i;
        }
}

TEST (StateReading, AMissingMappingLeavesTheSwitchesAndAPartialOneHasDefaults)
{
    struct Case
    {
        const char* mapping;
        bool locks, lfo, fx;
    };
    // The three cases separate a mapping that is absent, one that is present but empty, and one
    // with values. Any number other than zero switches on, so fx="7" counts as on.
    const Case cases[] = {
        { "", false, true, false },                                 // no "mapping": nothing changes
        { "<mapping/>", true, false, false },                       // missing "lfo", "fx" switch them off; locks on
        { "<mapping extended=\"0\" lfo=\"1\" fx=\"7\"/>", false, true, true },
    };
    for (const auto& c : cases)
    {
        ProcessorRig rig;
        // Locks and effects are switched off first, while the LFO stays on as it starts. The first
        // case must find exactly this, so defaults applied without a mapping would show.
        rig.p.getState().setExtended (false);
        rig.p.getState().setFxActive (false);
        loadText (rig.p, document (c.mapping));
        EXPECT_EQ (rig.p.getLive().locksOn.load(), c.locks) << c.mapping;
        EXPECT_EQ (rig.p.getLive().lfoOn.load(), c.lfo) << c.mapping;
        EXPECT_EQ (rig.p.getLive().fxOn.load(), c.fx) << c.mapping;
    }
}

TEST (StateReading, MappingValuesAreClamped)
{
    ProcessorRig rig;
    // For controllers and notes -1 means that nothing is linked, and for keys 0 does, so values
    // below the range end there: cc0 -9 becomes -1 and reloadkey -1 becomes 0. Values above it go
    // to the top, as with key0, 70000 to 65535. Switches and choices take whatever number they
    // find: favori -2 is on and patmode 3 is SEQ.
    loadText (rig.p, document (R"(<mapping key0="70000" cc0="-9" cc1="500" padbase="999" reloadnote="-3" reloadkey="-1"
                                            reloadquoi="7" favori="-2" patmode="3">
        <midimap><m c="" note="5"/><m c="go" note="999" cc="-4"/><k c="keep" key="12ab"/><k c="none" key="0"/></midimap>
      </mapping>)"));
    auto& midi = rig.p.getMidiInput();
    EXPECT_EQ (rig.p.getMidiLearn().padKey (0), 65535);
    EXPECT_EQ (midi.knobCc[0].load(), -1);
    EXPECT_EQ (midi.knobCc[1].load(), 127);
    EXPECT_EQ (midi.padBase.load(), 112);
    EXPECT_EQ (midi.reloadNote.load(), -1);
    EXPECT_EQ (rig.p.getMidiLearn().reloadKey.load(), 0);
    EXPECT_EQ (rig.p.getPresets().reloadPart(), PresetPart::patterns);
    EXPECT_TRUE (rig.p.getPresets().favouriteOn());
    EXPECT_EQ (rig.p.getPatterns().mode(), PatternBank::SEQ);
    EXPECT_EQ (midi.noteCommand[5].load(), -1) << "an empty command name links nothing";
    // A link inside the midimap is clamped into the range of real notes and controllers, so note
    // 999 links 127 and cc -4 links controller 0. This differs from cc0 above, where a negative
    // number means no link.
    EXPECT_EQ (rig.p.getMidiLearn().commandName (midi.noteCommand[127].load()), "go");
    EXPECT_EQ (rig.p.getMidiLearn().commandName (midi.ccCommand[0].load()), "go");
    // A key is read from the digits at the start of its text, so "12ab" gives 12. A key of 0 is no
    // key, and its command gets no entry.
    EXPECT_EQ (rig.p.getMidiLearn().shortcuts().at ("keep"), 12);
    EXPECT_EQ (rig.p.getMidiLearn().shortcuts().count ("none"), 0u);
}

TEST (StateReading, AMappingKeepsAtMostTheCappedNumberOfShortcuts)
{
    // More bindings than any keyboard has keys: those past the cap are dropped,
    // a repeat of a kept command still replaces its key, and "Shortcuts.xml" stays small.
    constexpr int kStored = MappingDocument::kMaxShortcuts + 300;
    juce::String map;
    // The key is the index plus one, so that no binding has key 0, which would be dropped for
    // another reason than the cap. Five digits in each name keep the order of the names the same
    // as that of the numbers.
    for (int i = 0; i < kStored; ++i)
        map << "<k c=\"cmd" << juce::String (i).paddedLeft ('0', 5) << "\" key=\"" << (i + 1) << "\"/>";
    // This repeat comes after the cap has long been reached. It must still be taken, as it changes
    // the key of a kept command and adds no entry.
    map << "<k c=\"cmd00000\" key=\"9999\"/>";
    ProcessorRig rig;
    loadText (rig.p, document ("<mapping><midimap>" + map + "</midimap></mapping>"));
    const auto keys = rig.p.getMidiLearn().shortcuts();
    ASSERT_EQ (keys.size(), (size_t) MappingDocument::kMaxShortcuts);
    EXPECT_EQ (keys.at ("cmd00000"), 9999);
    // The names on both sides of the limit pin the cap at 256: index 255, with key 256, is the
    // last one kept and index 256 the first one dropped.
    EXPECT_EQ (keys.at ("cmd00255"), 256);
    EXPECT_EQ (keys.count ("cmd00256"), 0u) << "the first bindings in document order are kept";
    const auto saved = savedDocument (rig.p);
    // The cap must hold in what is saved too, or the surplus would return with the next document.
    EXPECT_EQ (saved->getChildByName ("mapping")->getChildByName ("midimap")->getNumChildElements(),
               MappingDocument::kMaxShortcuts);
    const auto file = rig.p.getMidiLearn().shortcutKeys().file();
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_LT (file.getSize(), 64 * 1024);
}

TEST (StateReading, AStoredPresetNameNeverReachesOutsideThePresetFolder)
{
    const auto folder = PresetLibrary::folder();
    folder.getChildFile ("Kit One.xml").replaceWithText ("<TARVO/>");
    // This file really exists one level above the preset folder, so "../Outside" fails because of
    // where it points and not because nothing is there.
    folder.getParentDirectory().getChildFile ("Outside.xml").replaceWithText ("<TARVO/>");
    struct Case
    {
        const char* name;
        bool found;
    };
    for (const auto& c : { Case { "Kit One", true }, Case { "Missing", false }, Case { "../Outside", false },
                           Case { "/etc/passwd", false } })
    {
        ProcessorRig rig;
        loadText (rig.p, document (juce::String ("<mapping preset=\"") + c.name + "\"/>"));
        // Only a plain name of a file in the folder may become the current preset. For the others
        // the comparison must give false, and the check below adds that no other file was chosen
        // instead.
        EXPECT_EQ (rig.p.getPresets().currentPreset() == folder.getChildFile ("Kit One.xml"), c.found) << c.name;
        if (! c.found)
        {
            EXPECT_EQ (rig.p.getPresets().currentPreset(), juce::File()) << c.name;
        }
    }
}

namespace
{
juce::String repeated (const juce::String& piece, int n)
{
    juce::String s;
    // Room for the whole result is reserved at once, so that tens of thousands of appends need not
    // move the text again and again. The count is in characters, which equals bytes for the plain
    // ASCII pieces used here.
    s.preallocateBytes ((size_t) (piece.length() * n));
    for (int i = 0; i < n; ++i)
        s << piece;
    return s;
}
} // namespace

// Bad documents load what is valid and change nothing else.
TEST (StateReading, BadInputLoadsWhatIsValid)
{
    const auto good = document ("<PARAM id=\"master_gain\" value=\"-9\"/><patterns><pat i=\"1\"><trk i=\"0\" len=\"5\"/></pat></patterns>");
    struct Case
    {
        const char* name;
        juce::MemoryBlock data;
        // A gain of 0 together with a length of 16 is the untouched starting state, so that pair
        // in a case means that nothing was loaded.
        float gain;  // master gain after the load
        int length;  // pattern 2, track 1 after the load
    };
    const auto raw = [] (const juce::String& s) { return juce::MemoryBlock (s.toRawUTF8(), s.getNumBytesAsUTF8()); };
    // Forty bytes are cut from the end while the length in the header stays as it was, so the
    // header promises more text than the block holds.
    auto truncated = packedText (good);
    truncated.setSize (truncated.getSize() - 40);
    auto badUtf8 = packedText (good);
    // The byte 0xff cannot occur in UTF-8. Position 30 lies beyond the eight bytes of tag and
    // length, so it is the text that is damaged and not the frame.
    static_cast<char*> (badUtf8.getData())[30] = (char) 0xff;
    const auto deep = document (repeated ("<a>", 50000) + repeated ("</a>", 50000));
    // The valid gain comes after 20000 unknown parameters and must still be found. Pattern 1 is
    // then repeated 500 times with the same track and step, which must end as one pattern of
    // length 5.
    const auto wide = document (repeated ("<PARAM id=\"x\" value=\"inf\"/>", 20000) + "<PARAM id=\"master_gain\" value=\"-9\"/>"
                                + "<patterns>" + repeated ("<pat i=\"1\"><trk i=\"0\" len=\"5\">" + repeated ("<st i=\"3\"><lk t=\"1\"/></st>", 20) + "</trk></pat>", 500)
                                + "</patterns>");
    // The id comes first and the value last, behind 30000 other attributes. The value is therefore
    // beyond the limit, and the gain stays at 0 although the element is well formed.
    const auto attributes = document ("<PARAM id=\"master_gain\" " + repeated ("a=\"inf\" ", 30000) + " value=\"-9\"/>");
    // The gain is finite but far too low, so it stops at the parameter's minimum, -60. The length
    // overflows an integer and still ends at 64, and the pattern with the oversized index is
    // skipped.
    const auto huge = document ("<PARAM id=\"master_gain\" value=\"-1e300\"/><patterns><pat i=\"1\"><trk i=\"0\" len=\"99999999999999999999\"/>"
                                "</pat><pat i=\"99999999999999999999\"/></patterns>");

    const Case cases[] = {
        { "packed", packedText (good), -9.0f, 5 },
        { "truncated", truncated, 0.0f, 16 },
        { "not XML", packedText ("<TARVO"), 0.0f, 16 },
        { "not packed", raw (good), 0.0f, 16 },
        { "empty", {}, 0.0f, 16 },
        { "other root", packedText ("<OTHER><PARAM id=\"master_gain\" value=\"-9\"/></OTHER>"), 0.0f, 16 },
        { "not UTF-8", badUtf8, 0.0f, 16 },
        { "nested 50000 deep", packedRaw (deep), 0.0f, 16 },
        { "thousands of elements", packedRaw (wide), -9.0f, 5 },
        { "thousands of attributes", packedRaw (attributes), 0.0f, 16 }, // only the first 256 attributes count
        { "huge numbers", packedRaw (huge), -60.0f, 64 },
    };
    for (const auto& c : cases)
    {
        ProcessorRig rig;
        rig.p.setStateInformation (c.data.getData(), (int) c.data.getSize());
        EXPECT_EQ (rig.get (ParamIds::masterGain), c.gain) << c.name;
        EXPECT_EQ (rig.p.getPatterns().pattern (1).tracks[0].length, c.length) << c.name;
        const auto saved = savedDocument (rig.p);
        ASSERT_NE (saved, nullptr) << c.name;
        // The load must not carry strays along: if the 20000 unknown parameters of the wide
        // document stayed in the tree, they would be written out again here.
        EXPECT_LE (saved->getNumChildElements(), 804 + 4) << c.name; // mapping, patterns, samples, bank
    }
}

// Parameters the load drops (unknown ids and repeats), each after an element it
// keeps, cost a host load what the same bytes cost under another tag.
TEST (StateReading, ManyStrayParametersCostWhatTheirBytesCost)
{
    constexpr int kCount = 60000;
    constexpr double kGenerous = 4.0;
    // Both tags have five letters, so the two documents have the same size and shape and differ
    // only in whether the repeated element counts as a parameter.
    const auto crowded = [] (const char* tag) {
        const juce::String pair = "<crowd n=\"1\"/><" + juce::String (tag) + " id=\"master_gain\" value=\"-9\"/>";
        return packedRaw (document ("<PARAM id=\"master_gain\" value=\"-6\"/>" + repeated (pair, kCount)));
    };
    const auto load = [] (const juce::MemoryBlock& state) {
        // The rig is built outside the timed call, so only the load itself is measured.
        ProcessorRig rig;
        return leastCpuSeconds ([&] { rig.p.setStateInformation (state.getData(), (int) state.getSize()); });
    };
    const auto strays = crowded ("PARAM"), others = crowded ("PARAN");
    ASSERT_EQ (strays.getSize(), others.getSize());
    const auto other = load (others);
    const auto stray = load (strays);
    // The limit is a ratio of two loads on the same machine, so it does not depend on how fast
    // that machine is. A removal whose cost grew with the number of elements around it would be
    // quadratic over 60000 strays and go far past four times.
    EXPECT_LT (stray, kGenerous * other) << stray << " s against " << other << " s";
}

TEST (StateReading, ATextCutInsideTheRootsStartTagIsNoDocument)
{
    // The whole text ends in spaces and a line break, which must be accepted after the root's end
    // tag.
    const juce::String whole = "<TARVO version=\"1\"><PARAM id=\"master_gain\" value=\"-9\"/></TARVO>  \r\n";
    for (const auto& cut : { juce::String ("<TARVO version=\"1\""), juce::String ("<TARVO version=\"1\" "), juce::String ("<TARVO") })
    {
        // The text is framed without being parsed, so the cut reaches unpack as it is. packedText
        // would fail to parse it and hand over an empty block instead.
        const auto packed = packedRaw (cut);
        EXPECT_EQ (StateDocument::unpack (packed.getData(), (int) packed.getSize()), nullptr) << cut;
    }
    const auto packed = packedRaw (whole);
    EXPECT_NE (StateDocument::unpack (packed.getData(), (int) packed.getSize()), nullptr);
}
