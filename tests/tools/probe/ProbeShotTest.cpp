// tarvo-probe shot run as a script runs it: a state, presses by id and ticks
// before the picture; a press of an id that names no control fails.
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// Runs the probe's shot command in a child process and judges it by its exit code, its text and
// the picture file it writes. Each test makes up a temporary path, passes it with --out, and
// probe() hands back a Run whose exit code stays -1 if the child never started. Successful runs
// are checked by loading the picture, refused ones by a piece of the message and by no file being
// there.
struct Run
{
    int exitCode = -1;
    juce::String output;
};

Run probe (const juce::StringArray& args)
{
    // The program is the first element and its arguments follow, as juce::ChildProcess expects.
    juce::StringArray command { TARVO_PROBE };
    command.addArray (args);
    juce::ChildProcess child;
    Run run;
    if (! child.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return run;
    // Reading returns only once the output has ended, so the 60 seconds below limit just the time
    // from there to the exit. The exit code is asked for last, as only a finished process has one.
    run.output = child.readAllProcessOutput();
    child.waitForProcessToFinish (60000);
    run.exitCode = (int) child.getExitCode();
    return run;
}
} // namespace

TEST (ProbeShot, RestoresAStatePressesByIdAndTicksBeforeItDraws)
{
    // createTempFile only picks an unused path and creates nothing, so the folder is made in the
    // next step.
    const auto folder = juce::File::createTempFile ("shot");
    ASSERT_TRUE (folder.createDirectory());
    const auto out = folder.getChildFile ("editor.png");
    const auto state = juce::File (TARVO_STATE_CORPUS_DIR).getChildFile ("edited.xml");
    const auto run = probe ({ "shot", "--state", state.getFullPathName(), "--press", "slot3", "--press", "step5",
                              "--ticks", "5", "--theme", "light", "--out", out.getFullPathName() });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    const auto image = juce::ImageFileFormat::loadFrom (out);
    // A picture that could not be loaded has width and height 0, so these two checks also catch a
    // missing file.
    EXPECT_EQ (image.getWidth(), 1350);
    EXPECT_EQ (image.getHeight(), 790);
    folder.deleteRecursively();
}

TEST (ProbeShot, DrawsTheProjectWindowOpenInEitherTheme)
{
    const auto folder = juce::File::createTempFile ("shot");
    ASSERT_TRUE (folder.createDirectory());
    struct Case
    {
        const char* theme;
        // ARGB with full alpha: 0xff1b1d1c is opaque with red 1b, green 1d and blue 1c.
        juce::uint32 ground;
    };
    for (const auto& c : { Case { "dark", 0xff1b1d1c }, Case { "light", 0xfff3f3ef } })
    {
        // One file per theme, so the second run cannot pass on the first one's picture.
        const auto out = folder.getChildFile (juce::String ("project-") + c.theme + ".png");
        const auto run = probe ({ "shot", "--page", "project", "--theme", c.theme, "--out", out.getFullPathName() });
        EXPECT_EQ (run.exitCode, 0) << run.output;
        const auto image = juce::ImageFileFormat::loadFrom (out);
        ASSERT_TRUE (image.isValid()) << c.theme;
        // In a picture 1350 wide, x 675 is the middle column.
        EXPECT_EQ (image.getPixelAt (675, 416).getARGB(), c.ground) << c.theme << ": the window's ground over the panel";
    }
    folder.deleteRecursively();
}

TEST (ProbeShot, UnknownPressOrBadOptionsFailAndDrawNothing)
{
    // Only a path, with no file there yet. All rows share it and none may create it, so a picture
    // drawn by one row would fail the following rows as well.
    const auto out = juce::File::createTempFile ("shot.png");
    struct Case
    {
        juce::StringArray args;
        // Text the output must contain. In the first row slot3 is a control that exists, so the
        // message has to name slot99, the press that failed.
        const char* message;
    };
    const Case cases[] = {
        { { "shot", "--press", "slot3", "--press", "slot99", "--out", out.getFullPathName() }, "slot99" },
        { { "shot", "--state", "/nonexistent/state.xml", "--out", out.getFullPathName() }, "cannot read" },
        { { "shot", "--ticks", "-3", "--out", out.getFullPathName() }, "--ticks" },
        { { "shot", "--press", "play" }, "--out" },
        { { "shot", "--page", "mixer", "--out", out.getFullPathName() }, "--page mixer: no such page" },
    };
    for (const auto& c : cases)
    {
        const auto run = probe (c.args);
        EXPECT_EQ (run.exitCode, 1) << c.args.joinIntoString (" ");
        EXPECT_TRUE (run.output.contains (c.message)) << run.output;
        EXPECT_FALSE (out.existsAsFile()) << c.args.joinIntoString (" ");
    }
}

TEST (ProbeShot, OpensAnLcdWindowByNameAndRefusesAnUnknownOne)
{
    const auto folder = juce::File::createTempFile ("shot");
    ASSERT_TRUE (folder.createDirectory());
    const auto out = folder.getChildFile ("window.png");
    for (const char* window : { "tempo", "fx", "mute", "scale" })
    {
        const auto run = probe ({ "shot", "--window", window, "--press", "upBtn", "--out", out.getFullPathName() });
        EXPECT_EQ (run.exitCode, 0) << window << ": " << run.output;
        EXPECT_EQ (juce::ImageFileFormat::loadFrom (out).getWidth(), 1350) << window;
        // Removed so that the next window has to draw its own picture, and so that the refusals
        // below start with no file there.
        out.deleteFile();
    }
    // Two refusals: a name that is no window, and --window given twice even though both names are
    // good.
    for (const auto& args : { juce::StringArray { "--window", "piano" },
                              juce::StringArray { "--window", "tempo", "--window", "mute" } })
    {
        auto command = juce::StringArray { "shot" };
        command.addArray (args);
        command.addArray ({ "--out", out.getFullPathName() });
        const auto run = probe (command);
        EXPECT_EQ (run.exitCode, 1) << command.joinIntoString (" ");
        EXPECT_TRUE (run.output.contains ("--window")) << run.output;
        EXPECT_FALSE (out.existsAsFile());
    }
    // The refusal of an unknown name must also list the names that would work, in this order.
    EXPECT_TRUE (probe ({ "shot", "--window", "piano", "--out", out.getFullPathName() })
                     .output.contains ("tempo, fx, mute, scale"));
    folder.deleteRecursively();
}
