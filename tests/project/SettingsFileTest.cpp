// The standalone app's settings file made safe before the framework reads it: damaged
// files moved aside whole, damaged values dropped and the rest kept, a sound file left as
// it is; then the framework reads what is left as the app does, and nothing else changed.
#include "project/PresetLibrary.h"
#include "project/SettingsFile.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace
{
using tarvo::SettingsFile::appOptions;

juce::String repeated (const char* text, int times)
{
    juce::MemoryOutputStream out;
    for (int i = 0; i < times; ++i)
        out << text;
    return out.toString();
}

// Distinct attributes a0="1" a1="1" ...
juce::String attributes (int count)
{
    juce::String a;
    for (int i = 0; i < count; ++i)
        a << "a" << i << "=\"1\" ";
    return a;
}

juce::MemoryBlock bytesOf (const juce::String& text) { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }

juce::MemoryBlock settingsOf (const juce::String& values)
{
    return bytesOf ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n" + values + "</PROPERTIES>\r\n");
}

juce::String value (const char* name, const juce::String& val)
{
    return "  <VALUE name=\"" + juce::String (name) + "\" val=\"" + val + "\"/>\r\n";
}

// What the framework itself writes: an audio setup as a child, the state as "size.base64".
const juce::String kAudioSetup = "  <VALUE name=\"audioSetup\">\r\n    <DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"none\""
                                 " audioDeviceRate=\"48000.0\" audioDeviceBufferSize=\"512\"/>\r\n  </VALUE>\r\n";
const juce::String kWindow = value ("shouldMuteInput", "1") + value ("windowX", "40") + value ("windowY", "30");
const juce::String kState = value ("filterState", "8.RUgTTRIw0.A");

// A file the framework writes in its binary form, holding this state.
juce::MemoryBlock binaryWithState (const char* state)
{
    juce::MemoryOutputStream out;
    out.write ("PROP", 4);
    out.writeInt (1);
    out.writeString ("filterState");
    out.writeString (state);
    return out.getMemoryBlock();
}

juce::MemoryBlock junk()
{
    juce::MemoryBlock bytes (4096);
    for (size_t i = 0; i < bytes.getSize(); ++i)
        bytes[i] = (char) ((i * 167 + 13) & 0xff);
    return bytes;
}

// What the framework made of the file, read as the app's holder reads it.
struct FrameworkRead
{
    juce::StringPairArray values;
    size_t stateBytes = 0;  // the block it decoded "filterState" into
    bool audioSetup = false; // "audioSetup" read as XML
};

FrameworkRead readAsTheAppDoes (const juce::File& file)
{
    juce::PropertiesFile props (file, appOptions());
    FrameworkRead read;
    read.values = props.getAllProperties();
    juce::MemoryBlock state;
    if (state.fromBase64Encoding (props.getValue ("filterState")))
        read.stateBytes = state.getSize();
    read.audioSetup = props.getXmlValue ("audioSetup") != nullptr;
    juce::ignoreUnused (props.getBoolValue ("shouldMuteInput", true), props.getIntValue ("windowX", -100));
    props.setValue ("windowY", 31); // its save parses every value as XML again
    props.saveIfNeeded();
    return read;
}

enum class Outcome
{
    kept,      // left as it is, nothing said
    cleaned,   // the damaged values dropped, the rest kept, the whole file aside
    movedAside // the whole file aside, the app starts with defaults
};

struct Case
{
    const char* what;
    std::function<juce::MemoryBlock()> bytes;
    Outcome outcome;
    const char* words = "";          // what a cleaned file says was reset
    const char* keptName = "windowX"; // a value still read afterwards (cleaned, kept)
};

const Case kCases[] {
    { "a state of size -1", [] { return settingsOf (value ("filterState", "-1.A") + kWindow); }, Outcome::cleaned,
      "INSTRUMENT STATE" },
    { "a state claiming 2,000,000,000 bytes", [] { return settingsOf (kWindow + value ("filterState", "2000000000.AAAA")); },
      Outcome::cleaned, "INSTRUMENT STATE" },
    { "300,000 nested elements",
      [] { return settingsOf (kWindow + "<VALUE name=\"deep\">" + repeated ("<a>", 300000) + repeated ("</a>", 300000) + "</VALUE>"); },
      Outcome::movedAside },
    { "an audio setup nested 300,000 deep in its text",
      [] { return settingsOf (kWindow + value ("audioSetup", repeated ("&lt;a&gt;", 300000) + repeated ("&lt;/a&gt;", 300000))); },
      Outcome::cleaned, "AUDIO SETUP" },
    { "an audio setup and another value that would not parse",
      [] { return settingsOf (kWindow + value ("audioSetup", "&lt;a&gt;&lt;a&gt;&lt;/b&gt;") + value ("x", "&lt;b")); },
      Outcome::cleaned, "AUDIO SETUP, OTHER VALUES" },
    { "entities expanding without end",
      [] { return bytesOf ("<!DOCTYPE P [<!ENTITY a \"&xa;\">]><PROPERTIES>" + value ("windowX", "&a;") + "</PROPERTIES>"); },
      Outcome::movedAside },
    { "an instruction before text inside an element",
      [] { return settingsOf (kWindow + "<VALUE name=\"x\"><?pi?>text</VALUE>"); }, Outcome::movedAside },
    { "an audio setup with an instruction before text",
      [] { return settingsOf (kWindow + value ("audioSetup", "&lt;a&gt;&lt;?pi?&gt;text&lt;/a&gt;")); }, Outcome::cleaned,
      "AUDIO SETUP" },
    { "an audio setup whose element follows text, written on one line",
      [] { return settingsOf (kWindow + "<VALUE name=\"audioSetup\"><DEVICESETUP>text<MIDIINPUT><x/></MIDIINPUT></DEVICESETUP></VALUE>"); },
      Outcome::cleaned, "AUDIO SETUP" },
    { "an audio setup nested 300,000 deep behind capital entities",
      [] { return settingsOf (kWindow + value ("audioSetup", repeated ("&LT;a>", 300000))); }, Outcome::movedAside },
    { "a damaged state nested for the reader that a loose '&' lifts for the framework",
      [] { return settingsOf (kWindow + "&y <x>;" + value ("filterState", "-1.A") + "</x>"); },
      Outcome::movedAside },
    { "a sound state followed by a damaged one of its name", [] { return settingsOf (kState + kWindow + value ("filterState", "99.AA")); },
      Outcome::cleaned, "INSTRUMENT STATE" },
    { "a value whose XML declares a document type",
      [] { return settingsOf (kWindow + value ("x", "&lt;!DOCTYPE p [&lt;!ENTITY a &quot;&amp;xa;&quot;&gt;]&gt;&lt;p&gt;&amp;a;&lt;/p&gt;")); },
      Outcome::cleaned, "OTHER VALUES" },
    { "a value's name beyond 256 attributes",
      [] { return settingsOf ("<VALUE " + attributes (300) + "name=\"filterState\" val=\"-1.A\"/>" + kWindow); },
      Outcome::movedAside },
    { "more than 1024 values",
      [] { return settingsOf (repeated ("<VALUE name=\"k\" val=\"1\"/>", 1100)); },
      Outcome::movedAside },
    { "another root", [] { return bytesOf ("<SETTINGS>" + kWindow + "</SETTINGS>"); }, Outcome::movedAside },
    { "not XML at all", [] { return bytesOf ("windowX = 40\nfilterState = -1.A\n"); }, Outcome::movedAside },
    { "an empty file", [] { return juce::MemoryBlock(); }, Outcome::movedAside },
    { "binary junk", junk, Outcome::movedAside },
    { "the binary form holding a state of size -1", [] { return binaryWithState ("-1.A"); }, Outcome::movedAside },
    { "a sound file", [] { return settingsOf (kAudioSetup + kState + kWindow); }, Outcome::kept },
};

struct UserFiles
{
    juce::File preset = tarvo::PresetLibrary::folder().getChildFile ("Kit one.xml");
    juce::File sample = tarvo::PresetLibrary::folder().getChildFile ("Samples/kick.wav");

    UserFiles()
    {
        preset.getParentDirectory().createDirectory();
        sample.getParentDirectory().createDirectory();
        preset.replaceWithText ("<TARVO/>");
        sample.replaceWithText ("RIFF");
    }
    juce::String changed() const
    {
        return preset.loadFileAsString() == "<TARVO/>" && sample.loadFileAsString() == "RIFF"
                       && tarvo::PresetLibrary::folder().findChildFiles (juce::File::findFilesAndDirectories, true).size() == 3
                   ? juce::String()
                   : "the preset folder changed";
    }
};
} // namespace

TEST (SettingsFile, DamagedFilesAreSetAsideAndTheFrameworkReadsTheRest)
{
    const auto file = appOptions().getDefaultFile();
    const auto aside = file.getSiblingFile ("TARVO-unreadable.settings.bak");
    const auto path = file.getFullPathName();
    const UserFiles user;
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.what);
        file.getParentDirectory().deleteRecursively();
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        const auto bytes = c.bytes();
        ASSERT_TRUE (file.create().wasOk() && file.appendData (bytes.getData(), bytes.getSize())); // also empty

        const auto start = tarvo::SettingsFile::prepare (file);
        EXPECT_TRUE (start.readable);
        const juce::String said[] { "", "SETTINGS RESET: " + juce::String (c.words) + " DAMAGED IN " + path
                                           + ": THE WHOLE FILE IS KEPT AS TARVO-unreadable.settings.bak",
                                    "SETTINGS RESET: " + path + " WAS UNREADABLE: MOVED TO TARVO-unreadable.settings.bak" };
        EXPECT_EQ (start.message, said[(int) c.outcome]);
        if (c.outcome == Outcome::kept)
        {
            juce::MemoryBlock now;
            EXPECT_TRUE (file.loadFileAsData (now) && now == bytes) << "a sound file is left as it is";
            EXPECT_FALSE (aside.exists());
        }
        else
        {
            juce::MemoryBlock kept;
            EXPECT_TRUE (aside.loadFileAsData (kept) && kept == bytes) << "the old file is not kept whole beside";
            EXPECT_EQ (file.existsAsFile(), c.outcome == Outcome::cleaned);
        }

        const auto read = readAsTheAppDoes (file);
        EXPECT_LE (read.stateBytes, (size_t) 8) << "the state is decoded by a size its text does not hold";
        if (c.outcome != Outcome::movedAside)
            EXPECT_EQ (read.values[c.keptName], "40") << "a sound value is lost";
        EXPECT_EQ (read.audioSetup, c.outcome == Outcome::kept);
        EXPECT_EQ (user.changed(), "");
    }
}

// A FIFO in the file's place, which the framework would wait on for good, is moved aside
// unread; a folder, which cannot be, leaves the app without settings.
TEST (SettingsFile, APathThatIsNoRegularFileIsNeverRead)
{
    const auto file = appOptions().getDefaultFile();
    const auto aside = file.getSiblingFile ("TARVO-unreadable.settings.bak");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
    auto start = tarvo::SettingsFile::prepare (file);
    EXPECT_TRUE (start.readable);
    EXPECT_EQ (start.message, "SETTINGS RESET: " + file.getFullPathName() + " WAS UNREADABLE: MOVED TO TARVO-unreadable.settings.bak");
    EXPECT_FALSE (file.exists());
    EXPECT_TRUE (aside.exists());

    ASSERT_TRUE (file.createDirectory());
    start = tarvo::SettingsFile::prepare (file);
    EXPECT_FALSE (start.readable);
    EXPECT_EQ (start.message, "SETTINGS NOT READ: " + file.getFullPathName() + " IS DAMAGED AND COULD NOT BE MOVED ASIDE");
    EXPECT_TRUE (file.isDirectory());

    ASSERT_TRUE (file.deleteRecursively());
    EXPECT_EQ (tarvo::SettingsFile::prepare (file).message, "") << "no file: nothing to say";
}
