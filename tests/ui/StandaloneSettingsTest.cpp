// The standalone app started in a real X window with a damaged settings file: it starts,
// its LCD says what was reset, the damaged file is kept aside whole, and the user's preset
// and sample are as they were.
#include "project/PresetLibrary.h"
#include "project/SettingsFile.h"
#include "support/StandaloneTwin.h"
#include "support/XDisplaySession.h"
#include "ui/editor/LcdMainPage.h"
#include "ui/editor/PanelControls.h"
#include "ui/editor/PanelMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
using tarvo::test::difference;
using tarvo::test::locate;
using tarvo::test::StandaloneTwin;
using tarvo::test::XDisplaySession;
using tarvo::ui::panel::PanelMessage;

juce::String repeated (const char* text, int times)
{
    juce::MemoryOutputStream out;
    for (int i = 0; i < times; ++i)
        out << text;
    return out.toString();
}

juce::String settingsOf (const juce::String& values)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n"
           "  <VALUE name=\"windowX\" val=\"40\"/>\r\n  <VALUE name=\"windowY\" val=\"30\"/>\r\n"
           + values + "</PROPERTIES>\r\n";
}

struct Case
{
    const char* what;
    std::function<juce::String()> text;
    std::function<juce::String (const juce::String& path)> said;
};

juce::String movedAside (const juce::String& path)
{
    return "SETTINGS RESET: " + path + " WAS UNREADABLE: MOVED TO TARVO-unreadable.settings.bak";
}

const Case kCases[] {
    { "a state of size -1", [] { return settingsOf ("  <VALUE name=\"filterState\" val=\"-1.A\"/>\r\n"); },
      [] (const juce::String& path) {
          return "SETTINGS RESET: INSTRUMENT STATE DAMAGED IN " + path + ": THE WHOLE FILE IS KEPT AS TARVO-unreadable.settings.bak";
      } },
    { "300,000 nested elements",
      [] { return settingsOf ("<VALUE name=\"deep\">" + repeated ("<a>", 300000) + repeated ("</a>", 300000) + "</VALUE>"); },
      movedAside },
    { "not XML at all", [] { return juce::String ("filterState = -1.A\n"); }, movedAside },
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
} // namespace

TEST (StandaloneSettings, TheAppStartsWithADamagedSettingsFileAndSaysWhatWasReset)
{
    const auto app = juce::File (TARVO_STANDALONE_APP);
    ASSERT_TRUE (app.existsAsFile()) << "the standalone app is not built: " << app.getFullPathName();
    StandaloneTwin twin;
    const auto picture = twin.picture();
    const auto line = messageLine (twin);
    const auto without = twin.editor->createComponentSnapshot (line, true, 1.0f);
    const UserFiles user;
    const auto file = tarvo::SettingsFile::appOptions().getDefaultFile();
    const auto aside = file.getSiblingFile ("TARVO-unreadable.settings.bak");

    XDisplaySession x;
    ASSERT_TRUE (x.start()) << x.failure();
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.what);
        file.getParentDirectory().deleteRecursively();
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        const auto text = c.text();
        ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));
        const auto frames = scrollOf (twin, c.said (file.getFullPathName()), line);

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
        EXPECT_EQ (showsMessage (x, frames, without, origin + line.getPosition()), "");
        ASSERT_TRUE (x.closeWindow() && x.waitForExit()) << x.failure();

        EXPECT_EQ (aside.loadFileAsString(), text) << "the damaged file is not kept whole";
        EXPECT_TRUE (user.unchanged()) << "the user's preset or sample changed";
    }
}
