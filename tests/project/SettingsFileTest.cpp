// The standalone app's settings file made safe before the framework reads it: damaged
// files moved aside whole, damaged values dropped and the rest kept, a file in another
// form written again in the app's own, a file the app wrote left as it is; then the
// framework reads what is left as the app does, exactly the values the check read.
#include "project/PresetLibrary.h"
#include "project/SettingsCheck.h"
#include "project/SettingsFile.h"
#include "support/EveryLocale.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace
{
using tarvo::SettingsFile::appOptions;

// Goes through a stream because cases ask for as many as 1 << 20 repeats, which would be slow to
// join string by string.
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
    // Each attribute ends in a space, so a caller can put further ones straight behind, as the
    // case with 300 attributes ahead of the name does.
    juce::String a;
    for (int i = 0; i < count; ++i)
        a << "a" << i << "=\"1\" ";
    return a;
}

// The length leaves out the closing NUL, so the block holds what a file would and nothing more.
juce::MemoryBlock bytesOf (const juce::String& text) { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }

// A settings file of these values' bytes, which need not be UTF-8.
juce::MemoryBlock settingsOfBytes (const std::string& values)
{
    // The declaration, the blank line and the CRLF line ends belong to the form in which a sound
    // file is left alone. Changing them here could turn the cases that expect `kept` into
    // rewritten ones.
    const auto text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n" + values + "</PROPERTIES>\r\n";
    return { text.data(), text.size() };
}

// For values that are proper text. Those with malformed UTF-8 go to settingsOfBytes directly,
// because a juce::String is meant to hold valid characters.
juce::MemoryBlock settingsOf (const juce::String& values) { return settingsOfBytes (values.toStdString()); }

// `val` goes in as it stands, with nothing escaped, so a case writes its own references:
// "&lt;a&gt;" reaches the file as those nine characters. The name is decoded from UTF-8. Indent
// and line end are those of a sound file.
juce::String value (const char* name, const juce::String& val)
{
    return "  <VALUE name=\"" + juce::String::fromUTF8 (name) + "\" val=\"" + val + "\"/>\r\n";
}

// An audio setup as a child, holding these attributes and children.
juce::String audioSetup (const juce::String& inside)
{
    // The start tag is left open, so `inside` has to finish the element: with "/>" behind any
    // attributes, or with ">", the content and the end tag.
    return "  <VALUE name=\"audioSetup\">\r\n    <DEVICESETUP deviceType=\"ALSA\"" + inside + "\r\n  </VALUE>\r\n";
}

// What the framework itself writes: an audio setup as a child, the state as "size.base64".
const juce::String kAudioSetup = "  <VALUE name=\"audioSetup\">\r\n    <DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"none\""
                                 " audioDeviceRate=\"48000.0\" audioDeviceBufferSize=\"512\"/>\r\n  </VALUE>\r\n";
// The 40 matters: it is the value the main test looks for after each case that is not moved aside,
// so cases which do not use kWindow bring a windowX of 40 themselves.
const juce::String kWindow = value ("shouldMuteInput", "1") + value ("windowX", "40") + value ("windowY", "30");
// The number before the first dot is the size of the decoded block, and the characters behind it
// carry six bits each: 8 bytes are 64 bits, and these eleven characters hold 66. The damaged
// states break that match, as "99.AA" does with 12 bits for 99 bytes.
const juce::String kState = value ("filterState", "8.RUgTTRIw0.A");
const juce::String kLastFile = value ("lastStateFile", "/a.xml");
// The framework's reading of kWindow, kState and kLastFile.
constexpr const char* kUserValuesRead = "shouldMuteInput=1\nwindowX=40\nwindowY=30\nfilterState=8.RUgTTRIw0.A\nlastStateFile=/a.xml\n";

// The values a user set, one more of this name and value between them, as bytes.
juce::MemoryBlock besideUserValues (const char* name, const char* val = "1")
{
    // Joined as std::string so that malformed bytes reach the file unaltered. Good values stand
    // before and after the one under test, so a neighbour lost with it shows in the list read
    // afterwards.
    return settingsOfBytes (kWindow.toStdString() + "  <VALUE name=\"" + name + "\" val=\"" + val + "\"/>\r\n"
                            + (kState + kLastFile).toStdString());
}

// The framework's binary form: "PROP" and a count, then names and values ending in NULs
// (`cut` leaves the last one without its NUL); compressed behind "CPRP".
juce::MemoryBlock binaryForm (int count, const std::vector<std::string>& strings, bool compressed = false, bool cut = false)
{
    // `count` is written as given and not taken from the strings, so a case can claim 7 values and
    // hold 2. The strings alternate between name and value.
    juce::MemoryOutputStream body;
    body.writeInt (count);
    // The extra byte is the NUL that c_str() guarantees behind the text.
    for (const auto& s : strings)
        body.write (s.c_str(), s.size() + 1);
    auto bytes = body.getMemoryBlock();
    // Taken off before any compression, so it is the last string that loses its end and the
    // compressed stream itself stays whole.
    if (cut)
        bytes.setSize (bytes.getSize() - 1);
    juce::MemoryOutputStream out;
    out.write (compressed ? "CPRP" : "PROP", 4);
    if (! compressed)
        out << bytes;
    else
    {
        // The block around these lines matters: the compressor writes its last bytes when it is
        // destroyed, so `out` is complete only after the closing brace.
        juce::GZIPCompressorOutputStream zipped (out, 9);
        zipped << bytes;
    }
    return out.getMemoryBlock();
}

juce::MemoryBlock junk()
{
    // 167 is odd, so 256 steps pass through each byte value once, starting 13, 180, 91; the 4096
    // bytes repeat that 16 times. The junk is the same in each run, so a failure can be repeated.
    juce::MemoryBlock bytes (4096);
    for (size_t i = 0; i < bytes.getSize(); ++i)
        bytes[i] = (char) ((i * 167 + 13) & 0xff);
    return bytes;
}

// A file that juce::PropertiesFile itself saved, with the values the app keeps (and one
// more of this name, when given).
juce::MemoryBlock savedByTheFramework (const juce::String& mask, const char* otherName = nullptr)
{
    // Made beside the settings file under a name of its own and deleted once read, so it does not
    // get in the way of the file under test.
    const auto file = appOptions().getDefaultFile().getSiblingFile ("made.settings");
    {
        // The scope ends the PropertiesFile before its file is read back and deleted, so that a
        // late save cannot bring the file back.
        juce::PropertiesFile props (file, appOptions());
        juce::XmlElement setup ("DEVICESETUP");
        setup.setAttribute ("deviceType", "ALSA");
        setup.setAttribute ("audioOutputDeviceName", "Built-in Audio Analog Stereo");
        setup.setAttribute ("audioInputDeviceName", "Built-in Audio Analog Stereo");
        setup.setAttribute ("audioDeviceRate", 48000.0);
        setup.setAttribute ("audioDeviceBufferSize", 256);
        setup.setAttribute ("audioDeviceInChans", mask);
        setup.setAttribute ("audioDeviceOutChans", "11");
        auto* midi = setup.createNewChildElement ("MIDIINPUT");
        midi->setAttribute ("name", "Keystation 49 MIDI 1");
        midi->setAttribute ("identifier", "24-0");
        props.setValue ("audioSetup", &setup);
        juce::MemoryBlock state;
        // Takes one byte of each number, the low one on a little-endian machine, so the 3000 bytes
        // count from 0 to 255 over and over.
        for (int i = 0; i < 3000; ++i)
            state.append (&i, 1);
        props.setValue ("filterState", state.toBase64Encoding());
        props.setValue ("windowX", 40);
        props.setValue ("windowY", 30);
        props.setValue ("shouldMuteInput", true);
        // Accents, an ampersand, angle brackets and quotes make the framework escape parts of this
        // path. The cases built here expect `kept`, so the check has to accept those escapes as
        // the app's own form.
        props.setValue ("lastStateFile", juce::String::fromUTF8 ("/home/zo\xc3\xab/Kits/\xc3\xa9t\xc3\xa9 & <co> \"1\".xml"));
        if (otherName != nullptr)
            props.setValue (juce::String::fromUTF8 (otherName), "1");
        props.saveIfNeeded();
    }
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    file.deleteFile();
    return bytes;
}

// What the framework made of the file, read as the app's holder reads it.
struct FrameworkRead
{
    juce::StringPairArray values;
    size_t stateBytes = 0;  // the block it decoded "filterState" into
    size_t stateText = 0;   // the text it decoded it from
    bool audioSetup = false; // "audioSetup" read as XML
};

FrameworkRead readAsTheAppDoes (const juce::File& file)
{
    juce::PropertiesFile props (file, appOptions());
    FrameworkRead read;
    // Copied before windowY is set further down, so the list holds what the file gave and not what
    // this function changed.
    read.values = props.getAllProperties();
    juce::MemoryBlock state;
    // When the text is refused, stateBytes stays 0, which the comparison with stateText lets pass.
    if (state.fromBase64Encoding (props.getValue ("filterState")))
        read.stateBytes = state.getSize();
    read.stateText = (size_t) props.getValue ("filterState").length();
    read.audioSetup = props.getXmlValue ("audioSetup") != nullptr;
    juce::ignoreUnused (props.getBoolValue ("shouldMuteInput", true), props.getIntValue ("windowX", -100));
    // 31 differs from the 30 in kWindow, so the value counts as changed and the save really
    // happens. It also writes a file where none was left, so a test must compare the file's bytes
    // before it calls this function.
    props.setValue ("windowY", 31); // its save parses every value as XML again
    props.saveIfNeeded();
    return read;
}

// The outcome chooses the message in saidFor and what the test expects on disk: `kept` has no copy
// beside it, `movedAside` has no file left in place, and the other three have both.
enum class Outcome
{
    kept,      // left as it is, nothing said
    rewritten, // every value kept, the file written again in the app's form, the whole file aside
    cleaned,   // the damaged values dropped, the rest kept, the whole file aside
    changed,   // values kept with another text (`words` says all that was reset), the whole file aside
    movedAside // the whole file aside, the app starts with defaults
};

// The cases are written by position, so one that sets a later field has to give the ones before it
// as well; that is why some repeat the defaults "" and "windowX".
struct Case
{
    const char* what;
    // A function and not a block, so the large inputs are built when their case runs and are gone
    // after it. It also lets a case use the framework to save a file at that moment.
    std::function<juce::MemoryBlock()> bytes;
    Outcome outcome;
    const char* words = "";           // what a cleaned file says was reset
    const char* keptName = "windowX"; // a value still read afterwards as "40" (not moved aside); null when none
    bool audioSetupRead = false;      // "audioSetup" read as XML afterwards
    const char* readAfter = nullptr;  // when given: every name=value the framework reads afterwards, in order
};

// Where the damage lies decides the outcome. Elements nested 300,000 deep in the document itself
// make the whole file unreadable, and it is moved aside; the same nesting as escaped text in one
// value leaves the document readable, and that value alone is reset. Limits are tested from both
// sides: a channel mask of 256 digits is kept, one of 257 is reset. When several values are reset,
// one message names them together, as in "AUDIO SETUP, OTHER VALUES".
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
    { "an audio setup in text whose element follows text",
      [] { return settingsOf (kWindow + value ("audioSetup", "&lt;DEVICESETUP&gt;text&lt;MIDIINPUT/&gt;&lt;/DEVICESETUP&gt;")); },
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

    // Character references: a NUL or a control character is damage, the rest is read as the framework reads it.
    { "a state behind &#0;", [] { return settingsOf (kWindow + value ("filterState", "&#0;-1.A")); }, Outcome::cleaned,
      "INSTRUMENT STATE" },
    { "&#x0; in a value", [] { return settingsOf (kWindow + value ("lastStateFile", "&#x0;/home/a.xml")); }, Outcome::cleaned,
      "LAST STATE FILE" },
    { "&#1; in a value", [] { return settingsOf (value ("shouldMuteInput", "&#1;1") + value ("windowX", "40")); }, Outcome::cleaned,
      "INPUT MUTE" },
    { "&#x7f; in a value", [] { return settingsOf (kWindow + value ("x", "a&#x7f;")); }, Outcome::cleaned, "OTHER VALUES" },
    { "a control character as it stands", [] { return settingsOf (kWindow + value ("x", "a\x01")); }, Outcome::cleaned,
      "OTHER VALUES" },
    { "line ends and a tab by reference, as the framework writes them",
      [] { return settingsOf (kWindow + value ("lastStateFile", "a&#13;&#10;b&#9;c")); }, Outcome::kept },
    { "named entities and character numbers",
      [] { return settingsOf (kWindow + value ("lastStateFile", "&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&#233;&#x1F600;")); },
      Outcome::rewritten },
    { "a character beyond Unicode", [] { return settingsOf (kWindow + value ("x", "&#x110000;")); }, Outcome::cleaned,
      "OTHER VALUES" },
    { "a surrogate by number", [] { return settingsOf (kWindow + value ("x", "&#55296;")); }, Outcome::cleaned, "OTHER VALUES" },
    { "&#0; in a name", [] { return settingsOf (kWindow + value ("&#0;filterState", "-1.A")); }, Outcome::cleaned,
      "INSTRUMENT STATE" },
    { "&#0; before an audio setup nested 300,000 deep",
      [] { return settingsOf (kWindow + value ("audioSetup", "&#0;" + repeated ("&lt;a&gt;", 300000))); }, Outcome::cleaned,
      "AUDIO SETUP" },
    { "&#0; in an audio setup's attribute",
      [] { return settingsOf (kWindow + audioSetup (" audioDeviceInChans=\"&#0;1\"/>")); }, Outcome::cleaned, "AUDIO SETUP" },
    { "&amp;#0; in an audio setup written as text",
      [] { return settingsOf (kWindow + value ("audioSetup", "&lt;DEVICESETUP x=&quot;&amp;#0;&quot;/&gt;")); }, Outcome::cleaned,
      "AUDIO SETUP" },

    // The framework's binary form, read first.
    { "the binary form with a damaged state after a NUL",
      [] { return binaryForm (2, { "windowX", "40", "filterState", "-1.A" }); }, Outcome::cleaned, "INSTRUMENT STATE" },
    { "the compressed binary form",
      [] { return binaryForm (2, { "windowX", "40", "filterState", "8.RUgTTRIw0.A" }, true); }, Outcome::rewritten },
    { "a binary count larger than its values", [] { return binaryForm (7, { "windowX", "40", "windowY", "30" }); },
      Outcome::rewritten },
    { "a binary value cut short", [] { return binaryForm (2, { "windowX", "40", "filterState", "8.RUgT" }, false, true); },
      Outcome::cleaned, "INSTRUMENT STATE" },
    { "a compressed binary value cut short",
      [] { return binaryForm (2, { "windowX", "40", "lastStateFile", "/a" }, true, true); }, Outcome::cleaned, "LAST STATE FILE" },
    { "a binary value that is not UTF-8", [] { return binaryForm (2, { "windowX", "40", "x", "\xc3" }); }, Outcome::cleaned,
      "OTHER VALUES" },

    // Names beyond ASCII: the framework's parser takes none inside a value.
    { "an element named beyond ASCII inside a value",
      [] { return settingsOf (kWindow + audioSetup (">\r\n      <\xc3\xa9t\xc3\xa9/>\r\n    </DEVICESETUP>")); }, Outcome::cleaned,
      "AUDIO SETUP" },
    { "an attribute named beyond ASCII inside a value",
      [] { return settingsOf (kWindow + audioSetup (" \xc3\xa9t\xc3\xa9=\"1\"/>")); }, Outcome::cleaned, "AUDIO SETUP" },
    { "an attribute named beyond ASCII beside a value",
      [] { return settingsOf (kWindow + "  <VALUE \xc3\xa9t\xc3\xa9=\"1\" name=\"lastStateFile\" val=\"/a.xml\"/>\r\n"); },
      Outcome::rewritten },
    { "a value named beyond ASCII", [] { return settingsOf (kWindow + value ("fen\xc3\xaatre", "1")); }, Outcome::rewritten },
    { "a value named beyond ASCII, saved by the framework", [] { return savedByTheFramework ("11", "fen\xc3\xaatre"); },
      Outcome::kept, "", "windowX", true },

    // A name the framework would write back as another name: that value alone is reset.
    { "a value named with an overlong '/' beside the window place, input mute and state", [] { return besideUserValues ("x\xc0\xaf"); },
      Outcome::cleaned, "OTHER VALUES", "windowX", false, kUserValuesRead },
    { "a second windowX, its 'X' overlong", [] { return besideUserValues ("window\xc1\x98", "50"); }, Outcome::cleaned,
      "OTHER VALUES", "windowX", false, kUserValuesRead },
    { "a name holding an overlong NUL", [] { return besideUserValues ("x\xc0\x80"); }, Outcome::cleaned, "OTHER VALUES", "windowX",
      false, kUserValuesRead },
    { "a name holding an overlong '/' of three bytes", [] { return besideUserValues ("x\xe0\x80\xaf"); }, Outcome::cleaned,
      "OTHER VALUES", "windowX", false, kUserValuesRead },
    { "a name holding a surrogate in UTF-8", [] { return besideUserValues ("x\xed\xa0\x80"); }, Outcome::cleaned, "OTHER VALUES",
      "windowX", false, kUserValuesRead },
    { "a name holding a character beyond U+10FFFF", [] { return besideUserValues ("x\xf4\x90\x80\x80"); }, Outcome::cleaned,
      "OTHER VALUES", "windowX", false, kUserValuesRead },
    { "a name holding a lone lead byte", [] { return besideUserValues ("x\xc3"); }, Outcome::cleaned, "OTHER VALUES", "windowX",
      false, kUserValuesRead },
    { "a name holding a lone continuation byte", [] { return besideUserValues ("x\x80y"); }, Outcome::cleaned, "OTHER VALUES",
      "windowX", false, kUserValuesRead },
    { "a name holding a character cut short", [] { return besideUserValues ("x\xf0\x9f\x98"); }, Outcome::cleaned,
      "OTHER VALUES", "windowX", false, kUserValuesRead },
    { "a name holding 0xFF", [] { return besideUserValues ("\xff"); }, Outcome::cleaned, "OTHER VALUES", "windowX", false,
      kUserValuesRead },
    { "a path in Latin-1", [] { return settingsOfBytes ((kWindow + kState).toStdString() + "<VALUE name=\"lastStateFile\" val=\"/\xe9t\xe9.xml\"/>"); },
      Outcome::cleaned, "LAST STATE FILE", "windowX", false, "shouldMuteInput=1\nwindowX=40\nwindowY=30\nfilterState=8.RUgTTRIw0.A\n" },
    { "an overlong byte in an audio setup's CDATA",
      [] {
          // Put together as std::string so that the two bytes arrive as written. C0 AF is an
          // overlong form of "/" (0x2F), and standing in CDATA, where nothing else needs escaping,
          // does not make it acceptable.
          return settingsOfBytes (kWindow.toStdString()
                                  + "<VALUE name=\"audioSetup\"><DEVICESETUP deviceType=\"ALSA\"><![CDATA[\xc0\xaf]]></DEVICESETUP></VALUE>");
      }, Outcome::cleaned, "AUDIO SETUP" },
    { "a binary value named with an overlong '/'",
      [] { return binaryForm (3, { "windowX", "40", "x\xc0\xaf", "1", "shouldMuteInput", "1" }); }, Outcome::cleaned,
      "OTHER VALUES", "windowX", false, "windowX=40\nshouldMuteInput=1\n" },
    { "a name the framework's writer escapes", [] { return besideUserValues ("a>b\tc'd&amp;"); }, Outcome::rewritten,
      "", "windowX", false, "shouldMuteInput=1\nwindowX=40\nwindowY=30\na>b\tc'd&=1\nfilterState=8.RUgTTRIw0.A\nlastStateFile=/a.xml\n" },

    // A value whose text the rewrite changes is named.
    { "a comment in a value's XML", [] { return besideUserValues ("x", "&lt;a&gt;1&lt;!--c--&gt;2&lt;/a&gt;"); }, Outcome::changed,
      "OTHER VALUES CHANGED", "windowX", false,
      "shouldMuteInput=1\nwindowX=40\nwindowY=30\nx=<a>12</a>\nfilterState=8.RUgTTRIw0.A\nlastStateFile=/a.xml\n" },
    { "a blank CDATA in a value's XML",
      [] { return settingsOf (kWindow + "  <VALUE name=\"x\"><a><![CDATA[ ]]></a></VALUE>\r\n" + kState + kLastFile); },
      Outcome::changed, "OTHER VALUES CHANGED", "windowX", false,
      "shouldMuteInput=1\nwindowX=40\nwindowY=30\nx=<a/>\nfilterState=8.RUgTTRIw0.A\nlastStateFile=/a.xml\n" },
    { "a comment inside an audio setup written as text, beside a damaged state",
      [] { return settingsOf (kWindow + value ("filterState", "-1.A")
                              + value ("audioSetup", "&lt;DEVICESETUP deviceType=&quot;ALSA&quot;&gt;&lt;!-- USB --&gt;&lt;/DEVICESETUP&gt;")); },
      Outcome::changed, "INSTRUMENT STATE DAMAGED, AUDIO SETUP CHANGED", "windowX", true },
    { "a blank CDATA before an audio setup's element, which the framework would read in its place",
      [] { return settingsOf (kWindow + audioSetup ("/>").replace ("<DEVICESETUP", "<![CDATA[ ]]><DEVICESETUP")); },
      Outcome::rewritten, "", "windowX", true },
    { "a comment inside an audio setup's element, which the framework passes over",
      [] { return settingsOf (kWindow + audioSetup ("><!-- USB --></DEVICESETUP>")); }, Outcome::rewritten, "", "windowX", true },

    { "a CR by number in an audio setup's text, which reads back as a line feed",
      [] { return settingsOf (kWindow + value ("audioSetup", "&lt;DEVICESETUP&gt;a&amp;#13;b&lt;/DEVICESETUP&gt;")); },
      Outcome::cleaned, "AUDIO SETUP" },

    // Line ends and tabs as they stand.
    { "line ends and tabs in a value", [] { return settingsOf (kWindow + value ("lastStateFile", "a\r\nb\tc\rd\ne")); },
      Outcome::rewritten },
    { "line ends in an audio setup's text",
      [] { return settingsOf (kWindow + audioSetup (">a\r\nb\rc</DEVICESETUP>")); }, Outcome::rewritten, "", "windowX", true },

    // What the framework would read at a cost that grows with the square of one value.
    { "a channel mask of 1 MB",
      [] { return settingsOf (kWindow + audioSetup (" audioDeviceInChans=\"" + repeated ("1", 1 << 20) + "\"/>")); },
      Outcome::cleaned, "AUDIO SETUP" },
    { "a channel mask beyond 256 channels",
      [] { return settingsOf (kWindow + audioSetup (" audioDeviceOutChans=\"" + repeated ("1", 257) + "\"/>")); }, Outcome::cleaned,
      "AUDIO SETUP" },
    { "a channel mask of other digits", [] { return settingsOf (kWindow + audioSetup (" audioDeviceInChans=\"1021\"/>")); },
      Outcome::cleaned, "AUDIO SETUP" },
    { "a channel mask of 256 channels, saved by the framework", [] { return savedByTheFramework (repeated ("01", 128)); },
      Outcome::kept, "", "windowX", true },
    { "1,000,000 &lt; in one value", [] { return settingsOf (kWindow + value ("lastStateFile", "/" + repeated ("&lt;", 1000000))); },
      Outcome::cleaned, "LAST STATE FILE" },
    { "2,000 entities in a short value", [] { return settingsOf (kWindow + value ("lastStateFile", repeated ("&amp;", 2000))); },
      Outcome::cleaned, "LAST STATE FILE" },

    { "a sound file in another layout", [] { return settingsOf (kAudioSetup + kState + kWindow); }, Outcome::rewritten, "",
      "windowX", true },
    { "a file the framework saved", [] { return savedByTheFramework ("11"); }, Outcome::kept, "", "windowX", true },
    { "a sound file", [] { return settingsOf (kState + kWindow); }, Outcome::kept },
};

// Stands in for a user's own files, to show that setting the settings right leaves the preset
// folder alone. The contents are short markers and need not be a real preset or sample.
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
        // Three entries are expected below the folder: the preset, the Samples folder and
        // kick.wav. A fourth would mean that something was put there, so the settings file and its
        // copy must not lie in this folder. An empty string means no change, which a failed
        // comparison then prints plainly.
        return preset.loadFileAsString() == "<TARVO/>" && sample.loadFileAsString() == "RIFF"
                       && tarvo::PresetLibrary::folder().findChildFiles (juce::File::findFilesAndDirectories, true).size() == 3
                   ? juce::String()
                   : "the preset folder changed";
    }
};

// Spells out the whole message, path included, so a change of wording in the app has to be made
// here too.
juce::String saidFor (const Case& c, const juce::String& path)
{
    const auto aside = ": THE WHOLE FILE IS KEPT AS TARVO-unreadable.settings.bak";
    switch (c.outcome)
    {
        case Outcome::kept: return {};
        case Outcome::rewritten: return "SETTINGS WRITTEN AGAIN IN THE APP'S FORM: " + path + aside;
        case Outcome::cleaned: return "SETTINGS RESET: " + juce::String (c.words) + " DAMAGED IN " + path + aside;
        // Takes the words as a full phrase, unlike `cleaned`, which adds "DAMAGED" itself. One
        // message can thus say both, as in "INSTRUMENT STATE DAMAGED, AUDIO SETUP CHANGED".
        case Outcome::changed: return "SETTINGS RESET: " + juce::String (c.words) + " IN " + path + aside;
        case Outcome::movedAside: return "SETTINGS RESET: " + path + " WAS UNREADABLE: MOVED TO TARVO-unreadable.settings.bak";
    }
    // No listed outcome gets here; the function still needs a value to return after the switch.
    return {};
}

// One line for each value in stored order, so two lists are equal when names, values and order all
// agree, and a mismatch shows as readable text.
juce::String listed (const juce::StringPairArray& values)
{
    juce::String list;
    for (int i = 0; i < values.size(); ++i)
        list << values.getAllKeys()[i] << "=" << values.getAllValues()[i] << "\n";
    return list;
}

juce::MemoryBlock contentOf (const juce::File& file)
{
    // A file that does not exist leaves the block empty, so it compares equal to an empty file.
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}
} // namespace

TEST (SettingsFile, DamagedFilesAreSetAsideAndTheFrameworkReadsTheRest)
{
    const auto file = appOptions().getDefaultFile();
    const auto aside = file.getSiblingFile ("TARVO-unreadable.settings.bak");
    const auto path = file.getFullPathName();
    // Made once, ahead of the loop, and looked at after each case; it is not made again in
    // between, so a change by any case would show.
    const UserFiles user;
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.what);
        // Removes the settings folder with the copy left by the case before, which would otherwise
        // make a `kept` case find a copy that is not its own.
        file.getParentDirectory().deleteRecursively();
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        const auto bytes = c.bytes();
        // Created and appended to, since juce's replaceWithData would delete the file for the case
        // without bytes.
        ASSERT_TRUE (file.create().wasOk() && file.appendData (bytes.getData(), bytes.getSize())); // also empty

        // Run on the original bytes, apart from prepare, to get the values which the framework's
        // own reading is compared with further down.
        const auto check = tarvo::SettingsCheck::check (bytes.getData(), bytes.getSize());
        const auto start = tarvo::SettingsFile::prepare (file);
        // True for files moved aside as well: the path is free again, and the app can start from
        // defaults and save there.
        EXPECT_TRUE (start.readable);
        EXPECT_EQ (start.message, saidFor (c, path));
        // The empty file does not enter this block: once it is moved aside, the missing file reads
        // as empty and equals the original bytes. The test on the outcome below covers that case.
        if (contentOf (file) != bytes) // nothing lost: the whole file aside first, and the user told
        {
            EXPECT_TRUE (contentOf (aside) == bytes);
            EXPECT_NE (start.message, "");
        }
        if (c.outcome == Outcome::kept)
        {
            EXPECT_TRUE (contentOf (file) == bytes) << "a sound file is left as it is";
            EXPECT_FALSE (aside.exists());
        }
        else
        {
            EXPECT_TRUE (contentOf (aside) == bytes) << "the old file is not kept whole beside";
            // After `movedAside` nothing may be left in place; a cleaned, changed or rewritten
            // file must be there again beside its copy.
            EXPECT_EQ (file.existsAsFile(), c.outcome != Outcome::movedAside);
        }
        // A second run has nothing to say, so what the first one wrote counts as sound. This must
        // come before readAsTheAppDoes, which saves the file itself and would hide the text that
        // prepare left.
        EXPECT_EQ (tarvo::SettingsFile::prepare (file).message, "") << "what is left is not sound at the next start";

        const auto read = readAsTheAppDoes (file);
        // The main promise: names, values and order as the check saw them. For a file that was
        // moved aside both lists must be empty.
        EXPECT_EQ (listed (read.values), listed (check.values)) << "the framework reads otherwise than the check";
        // Six bits a character make a sound state shorter than its text: "8.RUgTTRIw0.A" has 13
        // characters for 8 bytes. A block larger than the text could only come from the stated
        // size.
        EXPECT_LE (read.stateBytes, read.stateText) << "the state is decoded by a size its text does not hold";
        if (c.outcome != Outcome::movedAside && c.keptName != nullptr)
        {
            EXPECT_EQ (read.values[c.keptName], "40") << "a sound value is lost";
        }
        // Checked in both directions: a case that leaves audioSetupRead at false also fails when a
        // damaged setup is still read as XML.
        EXPECT_EQ (read.audioSetup, c.audioSetupRead);
        if (c.readAfter != nullptr)
        {
            EXPECT_EQ (listed (read.values), juce::String (c.readAfter));
        }
        EXPECT_EQ (user.changed(), "");
    }
}

using Value = std::pair<std::string, std::string>;
using Values = std::vector<Value>;

// Names and values go in unescaped, so "&#0;filterState" reaches the file as a character
// reference, and malformed bytes stay as they are.
juce::MemoryBlock xmlForm (const Values& values)
{
    std::string text;
    for (const auto& [name, val] : values)
        text += "  <VALUE name=\"" + name + "\" val=\"" + val + "\"/>\r\n";
    return settingsOfBytes (text);
}

// Flattens the pairs into name, value, name, value. The count is of pairs: three values give six
// strings and a count of 3.
juce::MemoryBlock binaryOf (const Values& values, bool compressed)
{
    std::vector<std::string> strings;
    for (const auto& [name, val] : values)
        strings.insert (strings.end(), { name, val });
    return binaryForm ((int) values.size(), strings, compressed);
}

// Leaves out prepare, so this is what the framework makes of the damaged bytes by itself. A
// sibling name keeps the file under test untouched.
juce::StringPairArray readByTheFrameworkAlone (const juce::MemoryBlock& bytes)
{
    const auto file = appOptions().getDefaultFile().getSiblingFile ("alone.settings");
    EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    juce::StringPairArray values;
    {
        // The scope lets go of the file before it is deleted below; the values are copied out
        // first.
        juce::PropertiesFile props (file, appOptions());
        values = props.getAllProperties();
    }
    file.deleteFile();
    return values;
}

// A damaged name repaired to a good one's text (its bytes made U+FFFD, or its NUL dropped),
// in every form and either order: the damaged value alone is reset and said, the good
// one keeps its value, as the framework alone reads it where it reads both.
TEST (SettingsFile, ARepairedNameNeverTakesAGoodNamesPlace)
{
    struct Form
    {
        const char* what;
        std::function<juce::MemoryBlock (const Values&)> bytes;
    };
    // The order counts, as Clash::forms takes this many from the start: XML has to stay first for
    // the clash that fits that form alone.
    const Form kForms[] { { "XML", xmlForm },
                          { "binary", [] (const Values& v) { return binaryOf (v, false); } },
                          { "compressed", [] (const Values& v) { return binaryOf (v, true); } } };
    struct Clash
    {
        const char* what;
        Value good, damaged;
        // A NUL written as "&#0;" means something in XML only; in the binary forms it would be
        // four plain characters. The third clash therefore has 1 here.
        size_t forms;            // how many of kForms, from the first, can hold the damaged name
        bool frameworkReadsBoth; // the framework alone reads the good value in either order
    };
    // EF BF BD is U+FFFD. Repairing the lone C3 ahead of "y" gives one such character, and C0 AF
    // gives two, one for each byte, so the repaired name becomes the very text of the good one
    // beside it.
    const Clash kClashes[] {
        { "a name holding U+FFFD beside a lone lead byte", { "x\xef\xbf\xbdy", "good" }, { "x\xc3y", "bad" }, 3, true },
        { "a name holding U+FFFD beside an overlong '/'", { "x\xef\xbf\xbd\xef\xbf\xbd", "good" }, { "x\xc0\xaf", "bad" }, 3, true },
        { "the state beside its name behind &#0;", { "filterState", "8.RUgTTRIw0.A" }, { "&#0;filterState", "-1.A" }, 1, false },
    };
    const auto file = appOptions().getDefaultFile();
    // Carries just the outcome and words for saidFor. "OTHER VALUES" holds for the damaged
    // filterState too, because the good state beside it survives; in kCases, where no good one
    // stands beside it, the same name is reported as "INSTRUMENT STATE".
    const Case damaged { "", {}, Outcome::cleaned, "OTHER VALUES" };
    // The first two clashes run in three forms and the third in one, each in both orders: 6 + 6 +
    // 2 = 14 runs.
    for (const auto& clash : kClashes)
        for (size_t f = 0; f < clash.forms; ++f)
            for (const bool damagedFirst : { true, false })
            {
                SCOPED_TRACE (juce::String (clash.what) + " in the " + kForms[f].what + " form, the damaged one "
                              + (damagedFirst ? "first" : "last"));
                file.getParentDirectory().deleteRecursively();
                ASSERT_TRUE (file.getParentDirectory().createDirectory());
                // windowX comes first in either order and has no part in the clash, so it shows
                // that an uninvolved value is kept as well.
                const Values values { { "windowX", "40" }, damagedFirst ? clash.damaged : clash.good,
                                      damagedFirst ? clash.good : clash.damaged };
                const auto bytes = kForms[f].bytes (values);
                ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

                EXPECT_EQ (tarvo::SettingsFile::prepare (file).message, saidFor (damaged, file.getFullPathName()));
                const auto read = readAsTheAppDoes (file);
                const auto goodName = juce::String::fromUTF8 (clash.good.first.c_str());
                const auto goodValue = juce::String (clash.good.second);
                // Exactly two values may be left. The damaged value under the good name, or a
                // second entry for it, would change this text.
                EXPECT_EQ (listed (read.values), "windowX=40\n" + goodName + "=" + goodValue + "\n");
                if (clash.frameworkReadsBoth)
                {
                    const auto alone = readByTheFrameworkAlone (bytes);
                    // windowX, the good value and the damaged one: the framework holds the last
                    // two under different names, so the good value is there to be kept.
                    EXPECT_EQ (alone.size(), 3);
                    EXPECT_EQ (alone[goodName], goodValue);
                }
            }
}

// Whatever locale a host leaves the app in, the framework reads from what the check leaves
// exactly the values the check read, and the check reads the same as in the "C" locale.
TEST (SettingsFile, TheFrameworkReadsWhatTheCheckReadInEveryLocale)
{
    const auto file = appOptions().getDefaultFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // What the first run said of each case, by the case's place in kCases. An empty entry means
    // that nothing has been recorded yet.
    std::vector<juce::String> inC;
    tarvo::test::inEveryLocale ([&] {
        for (size_t i = 0; i < std::size (kCases); ++i)
        {
            const auto& c = kCases[i];
            SCOPED_TRACE (c.what);
            const auto bytes = c.bytes();
            const auto check = tarvo::SettingsCheck::check (bytes.getData(), bytes.getSize());
            // Such a file leaves no values and no cleaned text to hand to the framework.
            if (check.verdict == tarvo::SettingsCheck::Verdict::unreadable)
                continue;
            // A sound file is given to the framework byte for byte; for the others the check's
            // cleaned text takes its place. A failed ASSERT in here leaves this run of the lambda
            // and not the whole test.
            if (check.verdict == tarvo::SettingsCheck::Verdict::sound)
                ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
            else
                ASSERT_TRUE (file.replaceWithText (check.cleanText));
            juce::PropertiesFile props (file, appOptions());
            EXPECT_EQ (listed (props.getAllProperties()), listed (check.values));
            // With the verdict and a colon in front the text is not empty even for a file without
            // values, and the test for an empty entry below relies on that.
            const auto said = juce::String ((int) check.verdict) + ":" + listed (check.values);
            if (inC.size() < std::size (kCases))
                inC.resize (std::size (kCases));
            if (inC[i].isEmpty())
                inC[i] = said;
            // Holds trivially in the first run, which has just recorded the text. In later runs it
            // compares both the verdict and the values with that record.
            EXPECT_EQ (said, inC[i]);
        }
    });
}

// A FIFO in the file's place, which the framework would wait on for good, is moved aside
// unread; a folder, which cannot be, leaves the app without settings.
TEST (SettingsFile, APathThatIsNoRegularFileIsNeverRead)
{
    const auto file = appOptions().getDefaultFile();
    const auto aside = file.getSiblingFile ("TARVO-unreadable.settings.bak");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // Opening a FIFO for reading blocks while it has no writer, and none is started here, so a
    // prepare that opened it that way would hang this test.
    ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
    auto start = tarvo::SettingsFile::prepare (file);
    EXPECT_TRUE (start.readable);
    // The same words as for a damaged file: the user is told where it went, and the place is free
    // for new settings.
    EXPECT_EQ (start.message, "SETTINGS RESET: " + file.getFullPathName() + " WAS UNREADABLE: MOVED TO TARVO-unreadable.settings.bak");
    EXPECT_FALSE (file.exists());
    EXPECT_TRUE (aside.exists());

    // A folder now stands in the way, while the FIFO from the first part still holds the name used
    // for the copy.
    ASSERT_TRUE (file.createDirectory());
    start = tarvo::SettingsFile::prepare (file);
    // The one result in these tests that is expected to be false: the path is still taken, so the
    // settings cannot be read from it. The message says so and names no copy.
    EXPECT_FALSE (start.readable);
    EXPECT_EQ (start.message, "SETTINGS NOT READ: " + file.getFullPathName() + " IS DAMAGED AND COULD NOT BE MOVED ASIDE");
    EXPECT_TRUE (file.isDirectory());

    // Removes the folder so that the last call finds nothing at the path, as on a first start;
    // that must give no message.
    ASSERT_TRUE (file.deleteRecursively());
    EXPECT_EQ (tarvo::SettingsFile::prepare (file).message, "") << "no file: nothing to say";
}
