// Documents from outside on every road that reads them: a host's state (packed by the
// framework and as text), a preset from the bar and from the list, the preset's sample
// print, the version a save keeps, a sound file and the MIDI files. Whatever the form,
// the load finishes holding no value larger than its bytes can say, keeps names as
// written, reads the first of repeated elements and saves nothing of the others, and
// leaves a path too deep to be real with a message. Each case runs in a child process:
// a load that ends the process fails its own row.
#include "project/PresetSampleFiles.h"
#include "project/PresetVersions.h"
#include "project/ProcessorHarness.h"
#include "tests/project/FileFixtures.h"
#include "tests/project/StateHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// 2100 * 2 + 5 = 4205 characters, over the 4096 that Linux allows for a path.
const juce::String kDeepPath = juce::String::repeatedString ("a/", 2100) + "x.wav"; // beyond any file system's path
// Eight of the path's folders in a row, enough to recognise it even if a load kept only a part of
// it.
const juce::String kDeepMark = "a/a/a/a/a/a/a/a/";

juce::File sampleFolder() { return PresetLibrary::sampleFolder(); }

// The broken promises of one case, written out by the child process that runs it.
struct Findings
{
    juce::String text;

    // A broken promise is noted and the case goes on, so one run of the child can report several.
    void expect (bool kept, const juce::String& promise)
    {
        if (! kept)
            text << promise << "\n";
    }

    // The text has to be flushed by hand, because _Exit runs no exit handlers and no static
    // destructors. Skipping those also keeps the framework's shutdown from changing the result:
    // the code is 0 exactly when nothing was noted.
    [[noreturn]] void exit() const
    {
        std::fputs (text.toRawUTF8(), stderr);
        std::fflush (stderr);
        std::_Exit (text.isEmpty() ? 0 : 1);
    }
};

// A home folder of its own: the cases of a test would otherwise share their parent's.
juce::File freshHome()
{
    // mkdtemp writes the chosen name over the six X, so the path must be a writable array and not
    // a literal.
    char path[] = "/tmp/tarvo-case-XXXXXX";
    const juce::File home (juce::String (mkdtemp (path)));
    home.getChildFile ("Music").createDirectory();
    home.getChildFile (".local/share/Trash/files").createDirectory();
    // HOME has to change before a case builds its processor or asks for a folder; inChild
    // therefore calls this first.
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    return home;
}

// Runs one case in a child process of its own (the framework's threads forbid a fork alone).
void inChild (const juce::String& row, const std::function<void (Findings&)>& body)
{
    // In this style the child starts the test program again and runs the test up to its own
    // EXPECT_EXIT. What a test does outside the body is thus repeated in each child, and must give
    // the same rows in the same order.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    SCOPED_TRACE (row.toStdString());
    // Exit code 0 alone passes: a signal, an abort or code 1 fails the row, and the child's stderr
    // is shown with the failure. The home is deleted by hand before the exit, since nothing is
    // cleaned up after it.
    EXPECT_EXIT (
        {
            const auto home = freshHome();
            Findings findings;
            body (findings);
            home.deleteRecursively();
            findings.exit();
        },
        ::testing::ExitedWithCode (0), "");
}

// What an input of this many bytes may put in one value: its own bytes, and the sample
// folder's path before a path it names inside that folder.
size_t valueLimit (size_t inputBytes) { return inputBytes + sampleFolder().getFullPathName().getNumBytesAsUTF8() + 1; }

// Walks the document with a list of pending elements instead of recursion, so its depth does not
// use up the call stack. Each attribute over the limit gets its own line with its element, its
// name and both sizes. The order of the visit does not matter.
void expectBounded (const juce::XmlElement& document, size_t inputBytes, const juce::String& what, Findings& f)
{
    std::vector<const juce::XmlElement*> pending { &document };
    while (! pending.empty())
    {
        const auto* e = pending.back();
        pending.pop_back();
        for (int i = 0; i < e->getNumAttributes(); ++i)
            if (const auto bytes = e->getAttributeValue (i).getNumBytesAsUTF8(); bytes > valueLimit (inputBytes))
                f.expect (false, what + ": <" + e->getTagName() + " " + e->getAttributeName (i) + "> holds "
                                     + juce::String ((juce::int64) bytes) + " bytes, from " + juce::String ((juce::int64) inputBytes));
        for (const auto* child : e->getChildIterator())
            pending.push_back (child);
    }
}

// The same limit for the processor's live state, where a decoded value may sit without ever
// reaching the save.
void expectBounded (const juce::ValueTree& tree, size_t inputBytes, Findings& f)
{
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto& v = tree.getProperty (tree.getPropertyName (i));
        // Binary data is measured by its block, because its text form is an encoding of a
        // different length.
        const auto bytes = v.isBinaryData() ? v.getBinaryData()->getSize() : v.toString().getNumBytesAsUTF8();
        if (bytes > valueLimit (inputBytes))
            f.expect (false, "the state holds " + juce::String ((juce::int64) bytes) + " bytes in " + tree.getType().toString() + "."
                                 + tree.getPropertyName (i).toString() + ", from " + juce::String ((juce::int64) inputBytes));
    }
    for (const auto& child : tree)
        expectBounded (child, inputBytes, f);
}

// Counts direct children only. A <song> lies inside <patterns>, so counting songs takes the
// <patterns> element as root.
int childrenNamed (const juce::XmlElement& root, const char* tag)
{
    int n = 0;
    for (const auto* child : root.getChildIterator())
        n += child->hasTagName (tag) ? 1 : 0;
    return n;
}

// A state road's load, and the host's save after it.
struct Loaded
{
    // A reference to the processor of the case's rig, which must outlive this struct.
    TarvoAudioProcessor& p;
    // The packed bytes are kept next to the unpacked document so that reloaded can hand them to a
    // second processor as a host would.
    juce::MemoryBlock saved;
    std::unique_ptr<juce::XmlElement> document; // the save, unpacked
    juce::String text;                          // the save as text
};

// A state document as a road reads it.
struct StateForm
{
    const char* name;
    juce::String preset; // the preset file's name, without ".xml"
    juce::String document;
    // Runs last, once the size limits have been checked, and adds what is particular to this
    // document.
    void (*check) (const Loaded&, Findings&);
};

juce::String state (const juce::String& inside) { return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TARVO>" + inside + "</TARVO>\n"; }

// Loads the save into a fresh processor, so that nothing left over from the first load can hide a
// value the save has lost or changed. The text passed on tells the two rounds apart in the
// findings.
void reloaded (const Loaded& l, const std::function<void (TarvoAudioProcessor&, const juce::String&)>& check)
{
    ProcessorRig again;
    again.p.setStateInformation (l.saved.getData(), (int) l.saved.getSize());
    check (again.p, "after the save is loaded again");
}

// The path must be gone from the track and from the save, and the user must be told. Slots count
// from 0 in the code and from 1 in the findings, so file (0) is track 1.
void deepPathRefused (const Loaded& l, Findings& f)
{
    f.expect (! l.p.getSamples().file (0).getFullPathName().contains (kDeepMark), "track 1 holds the deep path");
    f.expect (! l.text.contains (kDeepMark), "the save writes the deep path");
    f.expect (l.p.getSamples().message().isNotEmpty(), "no message");
}

// Each of these names begins like, or is, a number that is infinite or not a number. Passing
// through a numeric type would lose its spelling and the sample would point at another file. The
// names are checked after the load and again after a save and a second load, as either step could
// convert them.
void namesKept (const Loaded& l, Findings& f)
{
    const auto check = [&f] (TarvoAudioProcessor& p, const juce::String& when) {
        // On the host's roads the processor gets nothing but the state, so the preset's name can
        // come only from the <mapping> attribute; presetOf has written the file it refers to.
        const auto current = p.getPresets().currentPreset();
        f.expect (current == PresetLibrary::folder().getChildFile ("Infinity.xml"),
                  "the current preset is \"" + current.getFileName() + "\", not Infinity.xml " + when);
        const std::pair<juce::File, const char*> held[] = { { p.getSamples().file (0), "1e999.wav" },
                                                            { p.getSamples().file (1), "NaN" },
                                                            { p.getSamples().bankFile (2), "-Inf" } };
        for (const auto& [file, name] : held)
            f.expect (file == sampleFolder().getChildFile (name),
                      "a sample stored as \"" + juce::String (name) + "\" is held as \"" + file.getFileName() + "\" " + when);
    };
    check (l.p, "after the load");
    reloaded (l, check);
}

// The first <bank> is empty, so slot 1 must stay empty. Merging the elements or taking the last
// would put a.wav or b.wav there.
void firstBankRead (const Loaded& l, Findings& f)
{
    const auto check = [&f] (TarvoAudioProcessor& p, const juce::String& when) {
        f.expect (p.getSamples().bankFile (0) == juce::File(),
                  "bank slot 1 holds \"" + p.getSamples().bankFile (0).getFileName() + "\" " + when);
    };
    check (l.p, "after the load");
    // A save with no <bank> at all is accepted too, as the bank is empty; what may not appear is a
    // second element or either file name.
    f.expect (childrenNamed (*l.document, "bank") <= 1 && ! l.text.contains ("a.wav") && ! l.text.contains ("b.wav"),
              "the save keeps a later <bank>");
    reloaded (l, check);
}

// Every pair in this document differs in at least one value, so each check tells which element was
// read.
void firstElementsRead (const Loaded& l, Findings& f)
{
    auto& p = l.p;
    f.expect (p.getLive().lfoOn.load(), "the second <mapping> was read");
    f.expect (p.getSamples().file (0) == sampleFolder().getChildFile ("a.wav"), "the second <samples> was read");
    const auto& track = p.getPatterns().pattern (0).tracks[0];
    // The first <patterns> gives index 3 and step 2, the second gives index 5 and step 7. Step 7
    // has to be off as well, or two merged elements would pass.
    f.expect (p.getPatterns().currentIndex() == 3 && track.steps[2].trig != 0 && track.steps[7].trig == 0,
              "the second <patterns> was read");
    // The first <song> has two rows, patterns 1 and 2; the second claims three rows and starts
    // with pattern 5.
    const auto song = p.getSong().song();
    f.expect (song.count == 2 && song.rows[0].pattern == 1 && song.rows[1].pattern == 2, "the second <song> was read");
    for (const auto* tag : { "mapping", "samples", "patterns" })
        f.expect (childrenNamed (*l.document, tag) == 1, "the save holds " + juce::String (childrenNamed (*l.document, tag)) + " <" + tag + ">");
    const auto* patterns = l.document->getChildByName ("patterns");
    f.expect (patterns != nullptr && childrenNamed (*patterns, "song") == 1, "the save holds another count of <song> than one");
    // These three marks occur only in the later elements, so finding one in the save means that
    // something of them was carried along.
    f.expect (! l.text.contains ("b.wav") && ! l.text.contains ("current=\"5\"") && ! l.text.contains ("fx=\"1\""),
              "the save keeps what a later element held");
}

// For documents where the size limits already say everything.
void noMore (const Loaded&, Findings&) {}

// JUCE reads an attribute whose name begins with "base64:" as binary data, written as a byte
// count, a dot and the encoded bytes. The count stands in the text and is not tied to what
// follows: "4000000.A" asks for 4000000 bytes with a single character, and -1 becomes the largest
// size there is. The limits catch a block that was made to that count.
const StateForm kStateForms[] = {
    { "a base64: attribute asking for 2^64 - 1 bytes", "Outside",
      state ("<x base64:a=\"-1.A\"/><samples base64:rel1=\"-1.A\"/>"), noMore },
    { "a base64: attribute asking for 4 MB", "Outside", state ("<x base64:a=\"4000000.A\"/>"), noMore },
    { "a stored path 2100 folders deep", "Outside", state ("<samples rel0=\"" + kDeepPath + "\"/>"), deepPathRefused },
    { "names that read as numbers that are not finite", "Infinity",
      state ("<mapping preset=\"Infinity\"/><samples rel0=\"1e999.wav\" rel1=\"NaN\"/><bank rel2=\"-Inf\"/>"), namesKept },
    { "three banks, the first empty", "Outside", state ("<bank/><bank rel0=\"a.wav\"/><bank rel0=\"b.wav\"/>"), firstBankRead },
    { "repeated mapping, samples, patterns and song", "Outside",
      state ("<mapping lfo=\"1\"/><mapping lfo=\"0\" fx=\"1\"/><samples rel0=\"a.wav\"/><samples rel0=\"b.wav\"/>"
             "<patterns current=\"3\"><pat i=\"0\"><trk i=\"0\"><st i=\"2\"/></trk></pat>"
             "<song n=\"2\"><r i=\"0\" p=\"1\"/><r i=\"1\" p=\"2\"/></song><song n=\"3\"><r i=\"0\" p=\"5\"/></song></patterns>"
             "<patterns current=\"5\"><pat i=\"0\"><trk i=\"0\"><st i=\"7\"/></trk></pat></patterns>"),
      firstElementsRead },
};

// The file is written for the host's roads too: they take their text from it, and a state that
// names its preset finds it in the folder.
juce::File presetOf (const StateForm& form)
{
    return writeText (PresetLibrary::folder().getChildFile (form.preset + ".xml"), form.document);
}

// Parses the text and lets the framework pack the result, so the text must be well-formed XML.
juce::MemoryBlock framedByTheFramework (const juce::String& text)
{
    juce::MemoryBlock packed;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (text), packed);
    return packed;
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

// A way for a document to reach the processor. Each road starts from the same preset file, so that
// one table of documents serves them all.
struct StateRoad
{
    const char* name;
    void (*load) (TarvoAudioProcessor&, const juce::File& preset, Findings&);
};

const StateRoad kStateRoads[] = {
    { "a host's state packed by the framework",
      [] (TarvoAudioProcessor& p, const juce::File& preset, Findings&) {
          const auto packed = framedByTheFramework (preset.loadFileAsString());
          p.setStateInformation (packed.getData(), (int) packed.getSize());
      } },
    { "a host's state as text",
      [] (TarvoAudioProcessor& p, const juce::File& preset, Findings&) {
          const auto packed = packedRaw (preset.loadFileAsString());
          p.setStateInformation (packed.getData(), (int) packed.getSize());
      } },
    { "a preset from the bar",
      [] (TarvoAudioProcessor& p, const juce::File& preset, Findings&) {
          const auto list = p.getPresets().presetFiles();
          const int at = list.indexOf (preset);
          // Browsing moves from the stored position, so it is set one before the preset. With the
          // preset at index 0 both positions become -1, and the step of 1 lands on 0.
          p.getPresetLoading().setBrowsePositions (at - 1, at - 1);
          p.getPresetLoading().browse (PresetPart::whole, 1, list);
      } },
    { "a preset from the list",
      [] (TarvoAudioProcessor& p, const juce::File& preset, Findings&) { p.getPresetLoading().load (preset, PresetPart::whole); } },
    { "the preset's sample print",
      [] (TarvoAudioProcessor& p, const juce::File& preset, Findings& f) {
          // The print is taken from the file's bytes before anything is loaded, then compared with
          // the print of the files the tracks hold after the load. Having no print is accepted; a
          // print that disagrees is not.
          const auto print = presetSamplesPrint (bytesOf (preset), sampleFolder());
          p.getPresetLoading().load (preset, PresetPart::whole);
          f.expect (! print || *print == trackFilesPrint (p.getSamples().trackFiles()), "the print names other files than the load");
      } },
};

// Writes the document, loads it by the road, saves at once as a host would, and checks the save
// before the live state. The form's own check comes at the end and may build a second processor
// from the save.
void runStateCase (const StateForm& form, const StateRoad& road, Findings& f)
{
    ProcessorRig rig;
    const auto preset = presetOf (form);
    road.load (rig.p, preset, f);
    Loaded loaded { rig.p, {}, nullptr, {} };
    rig.p.getStateInformation (loaded.saved);
    loaded.document = StateDocument::unpack (loaded.saved.getData(), (int) loaded.saved.getSize());
    // The checks below all read the unpacked save, so the case ends here when there is none.
    if (loaded.document == nullptr)
        return f.expect (false, "the save does not read back");
    loaded.text = loaded.document->toString();
    // The limit is taken from the document's text and not from its packed form, so it is the same
    // on every road.
    const auto inputBytes = form.document.getNumBytesAsUTF8();
    expectBounded (*loaded.document, inputBytes, "the save", f);
    expectBounded (rig.p.getParameterTree().state, inputBytes, f);
    form.check (loaded, f);
}

// A take recorded on track 3, saved with the preset; the next save of the preset replaces it.
void recordTake (TarvoAudioProcessor& p, const juce::String& name, float level)
{
    const auto file = p.getTakes().folder (PresetLibrary::folder()).getChildFile (name);
    // 0.05 s at 48 kHz is 2400 frames of one constant level. The two takes of a case use different
    // levels, so their contents differ as well as their names.
    writeConstantWav (file, 0.05, 48000.0, { level });
    p.getSamples().loadSample (2, file, false);
}
} // namespace

TEST (OutsideDocumentRoads, StateDocumentsOnEveryRoad)
{
    // Six documents on five roads make 30 rows, each with its own process and home.
    for (const auto& form : kStateForms)
        for (const auto& road : kStateRoads)
            inChild (juce::String (form.name) + " / " + road.name, [&] (Findings& f) { runStateCase (form, road, f); });
}

// A save over a preset keeps its former text as a version, read again to point it at
// the take the save replaced.
TEST (OutsideDocumentRoads, StateDocumentsAsTheVersionASaveKeeps)
{
    for (const auto& form : kStateForms)
        inChild (juce::String (form.name) + " / a version", [&] (Findings& f) {
            ProcessorRig rig;
            recordTake (rig.p, "TAKE-03-1.wav", 0.25f);
            const juce::File kit (rig.p.getPresetSaving().saveNamed ("Kit"));
            // The order matters here. The first save makes "Kit" a preset that owns a take; its
            // text is then replaced by the document under test, so the next save finds that
            // document as the former text and has to read it to keep a version.
            writeText (kit, form.document);
            // The new take gives the second save something to replace, which is what makes it
            // rewrite the version's reference to the old one.
            recordTake (rig.p, "TAKE-03-2.wav", -0.5f);
            f.expect (rig.p.getPresetSaving().save (kit), "the save failed");
            const auto versions = versions::folderOf (kit).findChildFiles (juce::File::findFiles, false, "*.xml");
            // One version exactly: the first save had no earlier text to keep, the second had one.
            f.expect (versions.size() == 1, "no version kept");
            for (const auto& version : versions)
                if (const auto xml = juce::parseXML (version))
                    expectBounded (*xml, form.document.getNumBytesAsUTF8(), "the version", f);
        });
}

namespace
{
struct SoundForm
{
    const char* name;
    juce::String attributes; // of the root, after its machine
    // Gets the message of the load and the text of the sound saved again from the same track.
    void (*check) (TarvoAudioProcessor&, const juce::String& message, const juce::String& saved, Findings&);
};

void noMoreOfTheSound (TarvoAudioProcessor&, const juce::String&, const juce::String&, Findings&) {}

// Each attribute text begins with a space because it is placed directly after the machine
// attribute of the root.
const SoundForm kSoundForms[] = {
    { "a base64: attribute asking for 2^64 - 1 bytes", " base64:sample=\"-1.A\" base64:label=\"-1.A\"", noMoreOfTheSound },
    { "a base64: attribute asking for 4 MB", " base64:samplerel=\"4000000.A\"", noMoreOfTheSound },
    { "a stored path 2100 folders deep", " samplerel=\"" + kDeepPath + "\"",
      [] (TarvoAudioProcessor& p, const juce::String& message, const juce::String& saved, Findings& f) {
          f.expect (! p.getSamples().file (2).getFullPathName().contains (kDeepMark), "track 3 holds the deep path");
          f.expect (! saved.contains (kDeepMark), "the save writes the deep path");
          // The load of this form counts as done even though the sample is refused, so the reason
          // has to be found in the message, after the dashes.
          f.expect (message.contains ("  -- "), "no message: " + message);
      } },
    { "names that read as numbers that are not finite", " samplerel=\"1e999.wav\"",
      [] (TarvoAudioProcessor& p, const juce::String&, const juce::String& saved, Findings& f) {
          f.expect (p.getSamples().file (2) == sampleFolder().getChildFile ("1e999.wav"),
                    "the sample stored as \"1e999.wav\" is held as \"" + p.getSamples().file (2).getFileName() + "\"");
          // The save must write the relative name letter for letter; holding the right file in
          // memory would not show that.
          f.expect (saved.contains ("samplerel=\"1e999.wav\""), "the save rewrites the sample's name");
      } },
};
} // namespace

// Loads each sound on track 3, saves that track under another name, and holds both the new file
// and the live state to the size of the first text.
TEST (OutsideDocumentRoads, SoundFiles)
{
    for (const auto& form : kSoundForms)
        inChild (juce::String (form.name) + " / a sound file", [&] (Findings& f) {
            ProcessorRig rig;
            auto& sounds = rig.p.getSounds();
            const auto text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TARVO_SOUND version=\"1\" machine=\"rm_play\""
                              + form.attributes + "><param id=\"p1\" v=\"0.5\"/></TARVO_SOUND>\n";
            const auto file = writeText (sounds.directory().getChildFile ("Outside.tvsound"), text);
            // Success is read from this flag and not from the message, since a load that succeeds
            // can still have something to say.
            bool loaded = false;
            const auto message = sounds.load (file, 2, &loaded);
            f.expect (loaded, "not loaded: " + message);
            const juce::File saved (sounds.save (2, "Saved"));
            const auto savedText = saved.loadFileAsString();
            if (const auto xml = juce::parseXML (savedText))
                expectBounded (*xml, text.getNumBytesAsUTF8(), "the saved sound", f);
            expectBounded (rig.p.getParameterTree().state, text.getNumBytesAsUTF8(), f);
            form.check (rig.p, message, savedText, f);
        });
}

namespace
{
// The root's tag comes from the road, so one form serves both the learn file and a profile.
struct MidiForm
{
    const char* name;
    juce::String attributes; // of the root
    juce::String profile;    // the profile the set-up names afterwards
};

const MidiForm kMidiForms[] = {
    { "a base64: attribute asking for 2^64 - 1 bytes", " base64:x=\"-1.A\" profil=\"Kit\"", "Kit" },
    { "a base64: attribute asking for 4 MB", " base64:x=\"4000000.A\" profil=\"Kit\"", "Kit" },
    { "names that read as numbers that are not finite", " profil=\"Infinity\"", "Infinity" },
};

struct MidiRoad
{
    const char* name;
    const char* root;
    void (*load) (TarvoAudioProcessor&, const juce::String& text);
};

// Both loaders write the text where the processor looks for it and then have it read. The
// profile's file is always called Infinity, so its own name is put to the test along with its
// content.
const MidiRoad kMidiRoads[] = {
    { "\"MidiLearn.xml\"", "MIDILEARN",
      [] (TarvoAudioProcessor& p, const juce::String& text) {
          writeText (p.getMidiLearn().file(), text);
          p.getMidiLearn().loadFile();
      } },
    { "a MIDI profile", "MIDIPROFIL",
      [] (TarvoAudioProcessor& p, const juce::String& text) {
          writeText (PresetLibrary::folder().getChildFile ("MidiProfiles/Infinity.xml"), text);
          p.getMidiProfiles().load ("Infinity");
      } },
};
} // namespace

TEST (OutsideDocumentRoads, MidiFiles)
{
    for (const auto& form : kMidiForms)
        for (const auto& road : kMidiRoads)
            inChild (juce::String (form.name) + " / " + road.name, [&] (Findings& f) {
                ProcessorRig rig;
                // note0 gives pad slot 0 the note 100. It is the sign that the file was read at
                // all: a load that gave up on the odd attribute would leave that note unset and
                // fail the first check.
                const auto text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + juce::String (road.root) + " note0=\"100\""
                                  + form.attributes + "/>\n";
                road.load (rig.p, text);
                f.expect (rig.p.getKit().slotForNote (100) == 0, "the file's pad note was not read");
                // A loaded profile is known by its file name, whatever its profil attribute says:
                // the first form gives "Kit" through MidiLearn.xml but "Infinity" as a profile.
                const auto profile = juce::String (road.root) == "MIDIPROFIL" ? juce::String ("Infinity") : form.profile;
                f.expect (rig.p.getMidiLearn().profileName() == profile, "the profile is \"" + rig.p.getMidiLearn().profileName() + "\"");
                // fileText is what the set-up would write back, so a value swollen by the load
                // would show here.
                if (const auto xml = juce::parseXML (rig.p.getMidiLearn().fileText()))
                    expectBounded (*xml, text.getNumBytesAsUTF8(), "the set-up", f);
            });
}
