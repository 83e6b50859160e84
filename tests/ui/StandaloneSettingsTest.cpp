// The standalone app started in a real X window with a damaged settings file: it starts,
// its LCD says what was reset, the damaged file is kept aside whole, the user's preset
// and sample are as they were, and values the user set outlive the reset.
#include "project/PresetLibrary.h"
#include "project/SettingsFile.h"
#include "support/DamagedSettings.h"
#include "support/StandaloneTwin.h"
#include "support/XDisplaySession.h"
#include "ui/editor/LcdMainPage.h"
#include "ui/editor/PanelControls.h"
#include "ui/editor/PanelMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace
{
using tarvo::test::difference;
using tarvo::test::locate;
using tarvo::test::StandaloneTwin;
using tarvo::test::XDisplaySession;
using tarvo::ui::panel::PanelMessage;
using namespace tarvo::test::settings;

// A name beyond ASCII ("été" in UTF-8).
const juce::String kBeyondAscii = juce::String::fromUTF8 ("\xc3\xa9t\xc3\xa9");

// The framework's binary form, read before its XML form: the magic number, a count whose
// bytes read as blanks, then NUL-ended keys and values. Up to the first NUL the file reads
// as a settings file in XML; after it, a state of size -1.
juce::MemoryBlock binaryWithStateAfterNul()
{
    juce::MemoryOutputStream out;
    out.write ("PROP    ", 8);
    out.writeString ("<PROPERTIES>" + userValues() + "</PROPERTIES>");
    out.writeString ("1");
    out.writeString ("filterState");
    out.writeString ("-1.A");
    return out.getMemoryBlock();
}

// The user's values with the input mute off, beside a value named with an overlong '/'
// ("x\xC0\xAF"), which the framework would write back as "x/".
juce::MemoryBlock overlongNameBesideUserValues()
{
    auto text = settingsOf (value ("shouldMuteInput", "0") + value ("x/", "1")).toString().toStdString();
    text.replace (text.find ("\"x/\""), 4, "\"x\xc0\xaf\"");
    return { text.data(), text.size() };
}

struct Case
{
    const char* name;
    std::function<juce::MemoryBlock()> bytes;
    bool keepsUserValues = false; // the user's values must outlive the app's save at its close
    const char* inputMute = nullptr; // the input mute the app saves at its close, when the file sets it
};
void PrintTo (const Case& c, std::ostream* out) { *out << c.name; }

const Case kCases[] {
    { "StateOfSizeMinusOne", [] { return settingsOf (value ("filterState", "-1.A")); } },
    { "NestedElements", [] { return settingsOf ("<VALUE name=\"deep\">" + repeated ("<a>", 300000) + repeated ("</a>", 300000) + "</VALUE>"); } },
    { "NotXml", [] { return bytesOf ("filterState = -1.A\n"); } },
    { "StateBehindANul", [] { return settingsOf (value ("filterState", "&#0;-1.A")); } },
    { "DeepAudioSetupBehindANul",
      [] { return settingsOf (value ("audioSetup", "&#0;" + repeated ("&lt;a&gt;", 300000) + repeated ("&lt;/a&gt;", 300000))); } },
    { "StateNamedBehindANul", [] { return settingsOf ("  <VALUE name=\"&#0;filterState\" val=\"-1.A\"/>\r\n"); } },
    { "BinaryFormWithStateAfterANul", binaryWithStateAfterNul },
    { "ThreeMegabyteChannelMask", [] { return settingsOf (audioSetupWithMask (3 << 20)); } },
    { "TwoMillionEscapedLessThans", [] { return settingsOf (manyEscapedLessThans (2000000)); } },
    { "ElementNamedBeyondAscii",
      [] { return settingsOf ("  <VALUE name=\"audioSetup\">\r\n    <DEVICESETUP deviceType=\"ALSA\"><" + kBeyondAscii
                              + "/></DEVICESETUP>\r\n  </VALUE>\r\n"); },
      true },
    { "AttributeNamedBeyondAscii",
      [] { return settingsOf ("  <VALUE name=\"audioSetup\">\r\n    <DEVICESETUP deviceType=\"ALSA\" " + kBeyondAscii
                              + "=\"1\"/>\r\n  </VALUE>\r\n"); },
      true },
    { "OverlongName", overlongNameBesideUserValues, true, "0" },
};

// The LCD's message line in editor pixels.
juce::Rectangle<int> messageLine (StandaloneTwin& twin)
{
    const auto line = tarvo::lcd::lcdToPanel (tarvo::ui::p2::find ("display")->bounds(), 0.0f, 46.0f, 70.0f, 10.0f);
    return (line * twin.editor->panelScale() + twin.editor->panelBounds().getPosition().toFloat()).getSmallestIntegerContainer();
}

// The message line at each place of the message's scroll, said as the app says it.
std::vector<juce::Image> scrollOf (StandaloneTwin& twin, const juce::String& message, juce::Rectangle<int> line)
{
    std::vector<juce::Image> frames;
    for (int first = 0; first == 0 || first + PanelMessage::kLineChars <= message.length(); ++first)
    {
        twin.editor->getTopBar().say (message.substring (first));
        frames.push_back (twin.editor->createComponentSnapshot (line, true, 1.0f));
    }
    return frames;
}

// Empty once a screenshot's message line shows the message somewhere in its scroll, and
// not the line without it; else what the last one showed.
juce::String showsMessage (XDisplaySession& x, const std::vector<juce::Image>& frames, const juce::Image& without,
                           juce::Point<int> at)
{
    constexpr double kSame = 4.0;
    return x.untilAShotShows ([&] (const juce::Image& shot) {
        double best = 1e9;
        for (const auto& frame : frames)
            best = std::min (best, difference (frame, frame.getBounds(), shot, at, 1));
        const double plain = difference (without, without.getBounds(), shot, at, 1);
        return best < kSame && best < plain ? juce::String()
                                            : "the LCD's message line differs by " + juce::String (best)
                                                  + " from the message, by " + juce::String (plain) + " from no message";
    });
}

struct UserFiles
{
    juce::File preset = tarvo::PresetLibrary::folder().getChildFile ("Kit one.xml");
    juce::File sample = tarvo::PresetLibrary::folder().getChildFile ("Samples/kick.wav");

    UserFiles()
    {
        sample.getParentDirectory().createDirectory();
        preset.replaceWithText ("<TARVO/>");
        sample.replaceWithText ("RIFF");
    }
    bool unchanged() const { return preset.loadFileAsString() == "<TARVO/>" && sample.loadFileAsString() == "RIFF"; }
};

// The settings file alone in a fresh folder, holding these bytes.
bool writeAlone (const juce::File& file, const juce::MemoryBlock& bytes)
{
    const auto folder = file.getParentDirectory();
    return folder.deleteRecursively() && folder.createDirectory() && file.create().wasOk()
           && file.appendData (bytes.getData(), bytes.getSize());
}

// What the app's check says when it starts with this file (the message names the file's
// path, so it is found at the same path), the file written back alone afterwards.
juce::String checkSays (const juce::File& file, const juce::MemoryBlock& bytes)
{
    if (! writeAlone (file, bytes))
        return "the settings file could not be written";
    const auto said = tarvo::SettingsFile::prepare (file).message;
    return writeAlone (file, bytes) ? said : "the settings file could not be written";
}

// The file beside the settings file that holds these bytes whole; none when none does.
juce::File keptWhole (const juce::File& file, const juce::MemoryBlock& bytes)
{
    for (const auto& beside : file.getParentDirectory().findChildFiles (juce::File::findFiles, false))
    {
        juce::MemoryBlock kept;
        if (beside != file && beside.loadFileAsData (kept) && kept == bytes)
            return beside;
    }
    return {};
}

// A value the framework reads from the settings file.
juce::String valueOf (const juce::File& file, const char* name)
{
    juce::PropertiesFile settings (file, tarvo::SettingsFile::appOptions());
    return settings.getValue (name);
}

class StandaloneSettings : public ::testing::TestWithParam<Case>
{
};
} // namespace

TEST_P (StandaloneSettings, TheAppStartsSaysWhatWasResetAndKeepsTheFileAside)
{
    const auto app = juce::File (TARVO_STANDALONE_APP);
    ASSERT_TRUE (app.existsAsFile()) << "the standalone app is not built: " << app.getFullPathName();
    StandaloneTwin twin;
    const auto picture = twin.picture();
    const auto line = messageLine (twin);
    const auto without = twin.editor->createComponentSnapshot (line, true, 1.0f);
    const UserFiles user;
    const auto file = tarvo::SettingsFile::appOptions().getDefaultFile();
    const auto bytes = GetParam().bytes();
    const auto said = checkSays (file, bytes);
    const auto frames = scrollOf (twin, said, line);

    XDisplaySession x;
    ASSERT_TRUE (x.start()) << x.failure();
    ASSERT_TRUE (x.launch (app)) << x.failure();
    const auto window = x.waitForWindow ("TARVO");
    ASSERT_TRUE (window.has_value()) << x.failure();
    juce::Point<int> origin;
    ASSERT_EQ (x.untilAShotShows ([&] (const juce::Image& shot) {
                   const auto found = locate (picture, shot, window->getPosition());
                   origin = found.value_or (origin);
                   return found ? juce::String() : "the editor does not show in the window";
               }),
               "");
    EXPECT_TRUE (said.contains ("SETTINGS")) << "the app says nothing of its settings: \"" << said << "\"";
    if (said.isNotEmpty())
    {
        EXPECT_EQ (showsMessage (x, frames, without, origin + line.getPosition()), "");
    }
    ASSERT_TRUE (x.closeWindow() && x.waitForExit()) << x.failure();

    const auto kept = keptWhole (file, bytes);
    EXPECT_TRUE (kept.existsAsFile()) << "the damaged file is not kept whole beside the settings file";
    EXPECT_TRUE (kept.existsAsFile() && said.contains (kept.getFileName())) << "the message does not name the kept file";
    EXPECT_TRUE (user.unchanged()) << "the user's preset or sample changed";
    if (GetParam().keepsUserValues)
    {
        EXPECT_EQ (valueOf (file, "lastStateFile"), kLastStateFile) << "the user's values are lost after the app's save";
        EXPECT_EQ (valueOf (file, "windowX") + "," + valueOf (file, "windowY"), "40,30") << "the window's place is lost";
    }
    if (GetParam().inputMute != nullptr)
    {
        EXPECT_EQ (valueOf (file, "shouldMuteInput"), GetParam().inputMute) << "the input mute is lost";
    }
}

INSTANTIATE_TEST_SUITE_P (DamagedFiles, StandaloneSettings, ::testing::ValuesIn (kCases),
                          [] (const auto& test) { return std::string (test.param.name); });
