/*
 * Checks the export of the current pattern to a WAV file, from the message text alone up to a real
 * render started from the page. The EXPORT button starts a job on another thread, the test waits
 * for that job, and a tick of the window then turns the result into the status line. Without that
 * tick the finished job is not reported, so each test keeps the order click, wait, tick. Every rig
 * has a HOME of its own, and the exported files land below it.
 */
#include "PresetsPageRig.h"

#include "ui/project/PresetsExport.h"

#include <gtest/gtest.h>

using tarvo::OfflineRenderer;
using tarvo::test::PresetsRig;

TEST (PresetsExport, TheMessageGivesSecondsPeakFileClippingTruncationThenTheFolder)
{
    // Nothing is written here: the path just supplies the file name and the folder for the text.
    const juce::File file ("/tmp/Exports/kit_1.wav");
    auto result = [&] (bool ok, double seconds, float peak, int clipped, bool truncated, const char* message) {
        OfflineRenderer::Result r;
        r.ok = ok;
        // A failed render has no file, so its message must be built without a name or a folder.
        r.file = ok ? file : juce::File();
        r.seconds = seconds;
        r.peak = peak;
        r.clipped = clipped;
        r.truncated = truncated;
        r.message = message;
        return r;
    };
    struct Case
    {
        OfflineRenderer::Result r;
        const char* text;
    };
    // The peak is shown in decibels: 0.5 gives 20 log10 0.5 = -6.02, shown as -6.0, and 0.25 gives
    // -12.0. Silence and 1e-7, which would be -140, both stop at -100.0. Seconds come from the
    // number, rounded to two places, and a result's own message is used on failure, with "FAILED"
    // when it is empty.
    const Case cases[] = {
        { result (true, 2.0, 0.5f, 0, false, "2.00 s"), "EXPORTED: 2.00 s  peak -6.0 dB  kit_1.wav  IN /tmp/Exports" },
        { result (true, 2.126, 0.0f, 0, false, ""), "EXPORTED: 2.13 s  peak -100.0 dB  kit_1.wav  IN /tmp/Exports" },
        { result (true, 1.0, 1e-7f, 0, false, ""), "EXPORTED: 1.00 s  peak -100.0 dB  kit_1.wav  IN /tmp/Exports" },
        { result (true, 3.5, 1.0f, 12, false, ""),
          "EXPORTED: 3.50 s  peak 0.0 dB  kit_1.wav  CLIPPED (12 samples)  IN /tmp/Exports" },
        { result (true, 32.0, 0.25f, 0, true, ""),
          "EXPORTED: 32.00 s  peak -12.0 dB  kit_1.wav  TRUNCATED (tail hit the cap)  IN /tmp/Exports" },
        { result (true, 32.0, 1.0f, 3, true, ""),
          "EXPORTED: 32.00 s  peak 0.0 dB  kit_1.wav  CLIPPED (3 samples)  TRUNCATED (tail hit the cap)  IN /tmp/Exports" },
        { result (false, 0.0, 0.0f, 0, false, "write failed"), "EXPORT: write failed" },
        { result (false, 0.0, 0.0f, 0, false, ""), "EXPORT: FAILED" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tarvo::ui::project::patternExportMessage (c.r), c.text);
}

TEST (PresetsExport, EXPORTRendersOffTheMessageThreadAndATickReportsTheFile)
{
    PresetsRig rig;
    rig.window.open();
    auto& job = rig.page->patternExport();
    rig.clickButton ("export");
    ASSERT_TRUE (job.running());
    // The second press comes before any tick, while the job still counts as running. It is refused
    // with a message, and the first export goes on to its end.
    rig.clickButton ("export");
    EXPECT_EQ (rig.status(), "EXPORT ALREADY RUNNING");
    // The limit is two minutes in milliseconds, there so that a stuck render fails the test
    // instead of hanging it.
    ASSERT_TRUE (job.waitUntilFinished (120000));
    rig.window.tick();
    EXPECT_FALSE (job.running());
    const auto& status = rig.status();
    ASSERT_TRUE (status.startsWith ("EXPORTED: ")) << status;
    EXPECT_TRUE (status.contains (" s  peak ")) << status;
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    EXPECT_TRUE (status.endsWith ("  IN ~/" + OfflineRenderer::defaultFolder().getRelativePathFrom (home))) << status;
    // Takes the text between " dB  " and the next double space: "... peak -6.0 dB  kit_1.wav  IN
    // ..." gives "kit_1.wav". This relies on the parts being separated by two spaces.
    const auto name = status.fromFirstOccurrenceOf (" dB  ", false, false).upToFirstOccurrenceOf ("  ", false, false);
    const auto written = OfflineRenderer::defaultFolder().getChildFile (name);
    EXPECT_TRUE (written.existsAsFile()) << written.getFullPathName();
    // No preset is current in this rig, so the file takes the prefix for untitled work.
    EXPECT_TRUE (name.startsWith ("sans_titre_")) << status;
}

TEST (PresetsExport, CANCELOnTheProgressBarStopsTheExportAndLeavesNoFile)
{
    // The bar's place comes from the layout, so its cancel zone is tried at the normal height and
    // in a window only 420 high.
    for (bool shortWindow : { false, true })
    {
        PresetsRig rig;
        if (shortWindow)
            rig.window.setSize (rig.window.getWidth(), 420);
        ASSERT_TRUE (rig.window.layout().patchSummary) << "a short window is laid out at the opening height, drawn smaller";
        rig.window.open();
        auto& job = rig.page->patternExport();
        rig.clickButton ("export");
        ASSERT_TRUE (job.running());
        const auto bar = tarvo::ui::project::exportBarArea (rig.window.layout());
        EXPECT_TRUE (rig.window.layout().soundColumn.contains (bar)) << shortWindow;
        rig.window.clickAt (tarvo::ui::project::PageExport::cancelZone (bar).getCentre());
        // The click asks the job to stop, but its thread still has to end before a tick can report
        // the outcome and before the folder can be checked for leftovers.
        ASSERT_TRUE (job.waitUntilFinished (120000));
        rig.window.tick();
        EXPECT_EQ (rig.status(), "EXPORT: export cancelled") << shortWindow;
        EXPECT_TRUE (OfflineRenderer::defaultFolder().findChildFiles (juce::File::findFiles, false, "*.wav").isEmpty());
    }
}

TEST (PresetsExport, TheOutcomeStaysUntilTheNextPress)
{
    PresetsRig rig;
    rig.window.open();
    rig.clickButton ("export");
    ASSERT_TRUE (rig.page->patternExport().waitUntilFinished (120000));
    rig.window.tick();
    // A copy, because the rig's status() hands out a reference to the live text, which would
    // otherwise be compared with itself.
    const auto outcome = rig.status();
    ASSERT_TRUE (outcome.startsWith ("EXPORTED: ")) << outcome;
    for (int i = 0; i < 80; ++i) // ten seconds of the 8 Hz timer
        rig.window.tick();
    EXPECT_EQ (rig.status(), outcome);
    // Clicks the tab of the page already shown, so the page stays and the cleared status comes
    // from the click alone.
    rig.window.clickAt (rig.window.layout().tabs[(size_t) tarvo::ui::project::Page::project].getCentre());
    EXPECT_EQ (rig.status(), juce::String()) << "a click on the window ends it";
}
