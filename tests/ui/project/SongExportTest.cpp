// EXPORT SONG from the SONG page: refusals at once, a render off the message
// thread with a progress bar, CANCEL, and no file left by a cancelled export
// or by an editor closed while it runs.
#include "tests/ui/project/SongPageRig.h"

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr int kWaitMs = 120000;
constexpr int kMaxTicks = 100000;

juce::File exportFolder() { return OfflineRenderer::defaultFolder(); }
juce::Array<juce::File> exportedFiles()
{
    return exportFolder().findChildFiles (juce::File::findFiles, false, "*");
}

// Pattern A01: every track `length` steps at a speed, a trig on the first step of track 1.
void setPattern (TarvoAudioProcessor& p, int length, int speed)
{
    seq::Pattern pattern;
    for (auto& t : pattern.tracks)
    {
        t.length = length;
        t.speed = (uint8_t) speed;
    }
    pattern.tracks[0].steps[0].trig = 1;
    p.getPatterns().pattern (0) = pattern;
    p.getPatterns().push();
}

// A song far longer than any test waits: 99 x 99 passages of a 2 s loop (cut at 1800 s).
void setLongSong (SongPageRig& rig)
{
    setPattern (rig.processor, 16, 2);
    rig.setSong ({ patternRow (0, 99), jumpRow (0, 99), kEndRow });
}

// Ticks the editor and the window until the export's progress passes `above`,
// each tick after at most 1 ms of the job's own wait; false when it ended first.
bool tickUntilProgress (SongPageRig& rig, float above)
{
    for (int i = 0; i < kMaxTicks && rig.page->exporting(); ++i)
    {
        rig.tickBoth();
        if (rig.page->exportProgress() > above)
            return true;
        rig.page->waitForExport (1);
    }
    return false;
}
} // namespace

TEST (SongExport, RefusedSongsSayWhyAtOnce)
{
    struct Case
    {
        std::vector<seq::SongRow> rows;
        const char* status;
    };
    const Case cases[] = {
        { { kEndRow }, "EXPORT SONG: SONG IS EMPTY" },
        { { patternRow (0), jumpRow (0, 0), kEndRow }, "EXPORT SONG: SONG NEVER ENDS -- AN ENDLESS LOOP OR A JUMP BACK" },
    };
    for (const auto& c : cases)
    {
        SongPageRig rig;
        rig.setSong (c.rows);
        rig.press ("songExport");
        EXPECT_EQ (rig.window.statusText(), juce::String (c.status));
        EXPECT_FALSE (rig.page->exporting());
        EXPECT_EQ (exportedFiles().size(), 0);
    }
}

TEST (SongExport, TheMessageGivesLengthPeakFileClippingThenTheFolder)
{
    ui::project::PageExport::Result r;
    r.ok = true;
    r.file = juce::File ("/tmp/Exports/kit_song.wav");
    r.message = "4.00 s, 2 passages";
    r.peak = 0.5f;
    EXPECT_EQ (ui::project::songExportMessage (r), "EXPORTED: 4.00 s, 2 passages  peak -6.0 dB  kit_song.wav  IN /tmp/Exports");
    r.peak = 1.0f;
    r.clipped = 7;
    EXPECT_EQ (ui::project::songExportMessage (r),
               "EXPORTED: 4.00 s, 2 passages  peak 0.0 dB  kit_song.wav  CLIPPED (7 samples)  IN /tmp/Exports");
    r.ok = false;
    r.message = "SONG IS EMPTY";
    EXPECT_EQ (ui::project::songExportMessage (r), "EXPORT SONG: SONG IS EMPTY");
}

TEST (SongExport, AShortSongIsWrittenAndReported)
{
    SongPageRig rig;
    setPattern (rig.processor, 16, 2);
    rig.setSong ({ patternRow (0), kEndRow });
    rig.press ("songExport");
    ASSERT_TRUE (rig.page->waitForExport (kWaitMs));
    rig.tickBoth();
    EXPECT_FALSE (rig.page->exporting());
    const auto files = exportedFiles();
    ASSERT_EQ (files.size(), 1);
    EXPECT_TRUE (files[0].getFileName().contains ("_song_"));
    const auto status = rig.window.statusText();
    EXPECT_TRUE (status.startsWith ("EXPORTED: ")) << status;
    EXPECT_TRUE (status.contains (" s, 1 passages  peak ")) << status;
    EXPECT_TRUE (status.contains (" dB  " + files[0].getFileName() + "  IN ")) << status;
}

TEST (SongExport, ALongExportShowsProgressWhileTheEditorTicksAndCancelLeavesNoFile)
{
    SongPageRig rig;
    setLongSong (rig);
    rig.press ("songExport");
    ASSERT_TRUE (rig.page->exporting()) << "the press returns while the song renders";
    ASSERT_TRUE (tickUntilProgress (rig, 0.0f)) << rig.window.statusText();
    const float first = rig.page->exportProgress();
    ASSERT_TRUE (tickUntilProgress (rig, first)) << "the progress rises between ticks";

    const float before = rig.page->exportProgress();
    rig.press ("songExport");
    EXPECT_TRUE (rig.page->exporting());
    EXPECT_GE (rig.page->exportProgress(), before) << "a second press starts nothing";

    const auto band = rig.page->exportBand();
    EXPECT_EQ (band.getBottom(), rig.window.layout().body.getBottom());
    EXPECT_LE (rig.page->grid().area.getBottom(), band.getY()) << "the rows make room for the bar";
    rig.window.clickAt (ui::project::PageExport::cancelZone (band).getCentre());
    ASSERT_TRUE (rig.page->waitForExport (kWaitMs));
    rig.tickBoth();
    EXPECT_FALSE (rig.page->exporting());
    EXPECT_EQ (rig.window.statusText(), juce::String ("EXPORT SONG: export cancelled"));
    EXPECT_EQ (exportedFiles().size(), 0) << "neither the file nor a temporary one stays";
}

TEST (SongExport, ClosingTheEditorMidExportLeavesNoFile)
{
    SongPageRig rig;
    setLongSong (rig);
    rig.press ("songExport");
    ASSERT_TRUE (tickUntilProgress (rig, 0.0f));
    rig.editor.reset();
    EXPECT_EQ (exportedFiles().size(), 0);
}

// An export's outcome stays on the status line however long nobody acts, and
// goes with the next press or key on the window; other texts still time out.
TEST (SongExport, TheOutcomeStaysUntilTheNextPressOrKey)
{
    constexpr int kTenSeconds = 80; // ticks of the window's 8 Hz timer
    struct Action
    {
        const char* what;
        std::function<void (SongPageRig&, LinuxKeys&)> act;
    };
    const Action actions[] = {
        { "a click on a cell", [] (SongPageRig& rig, LinuxKeys&) { rig.clickCell (0, seq::SongField::repetitions); } },
        { "a click on the SONG tab",
          [] (SongPageRig& rig, LinuxKeys&) {
              rig.window.clickAt (rig.window.layout().tabs[(size_t) ui::project::Page::song].getCentre());
          } },
        { "the Down key", [] (SongPageRig&, LinuxKeys& keys) { keys.tap (juce::KeyPress::downKey); } },
    };
    const std::vector<seq::SongRow> songs[] = { { kEndRow }, { patternRow (0), kEndRow } };
    for (const auto& action : actions)
        for (const auto& song : songs)
        {
            SongPageRig rig;
            LinuxKeys keys { *rig.editor, rig.editor->getTopBar() };
            setPattern (rig.processor, 16, 2);
            rig.setSong (song);
            rig.press ("songExport");
            ASSERT_TRUE (rig.page->waitForExport (kWaitMs));
            rig.tickBoth();
            const auto outcome = rig.window.statusText();
            ASSERT_TRUE (outcome.startsWith ("EXPORT")) << outcome;
            ASSERT_EQ (rig.window.tickPeriodMs(), 125);
            for (int i = 0; i < kTenSeconds; ++i)
                rig.window.tick();
            EXPECT_EQ (rig.window.statusText(), outcome) << action.what << ": ten seconds later";
            action.act (rig, keys);
            EXPECT_EQ (rig.window.statusText(), juce::String()) << action.what << " ends " << outcome;
            for (auto& f : exportedFiles())
                f.deleteFile();
        }

    SongPageRig rig;
    rig.press ("songMode");
    ASSERT_EQ (rig.window.statusText(), juce::String ("SONG MODE -- PLAY RUNS THE SONG"));
    for (int i = 0; i < 4000 / 125; ++i)
        rig.window.tick();
    EXPECT_EQ (rig.window.statusText(), juce::String()) << "a button's text goes after 4000 ms";
}
