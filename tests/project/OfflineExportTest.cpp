// The offline export of the pattern and the song: loop lengths, the tail and its
// cap, the file's form and name, the song's checks and caps, cancelling.
#include "tests/project/ExportRig.h"

#include <gtest/gtest.h>

#include <regex>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Only the number of digits is matched, so the tests need no clock: eight digits in three groups,
// an underscore, then six more.
const juce::String kStamp = "[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{6}";

// regex_match has to cover the whole name, so an extra prefix or a "_2" before the extension gives
// false. The pattern is read as a regular expression, which is why callers write "\\.wav".
bool named (const juce::File& file, const juce::String& pattern)
{
    return std::regex_match (file.getFileName().toStdString(), std::regex (pattern.toStdString()));
}
} // namespace

TEST (OfflineExport, OneSilentLoopIsSixteenStepsAtLeastAndEndsAtTheFirstBlockAfterIt)
{
    // The loop length is in frames at 48 kHz. At 2X a step lasts 3000 frames, so 64 steps give 64
    // * 3000 = 192000; 8 steps at 1X would give 48000, and the sixteen-step floor makes it 96000.
    struct Case
    {
        int length, speed;
        juce::int64 loopFrames;
    };
    // 120 BPM: a step is 0.125 s (6000 frames).
    const Case cases[] = {
        { 16, 2, 96000 },  // 16 steps at 1X: 2 s
        { 8, 2, 96000 },   // 8 steps still render 16
        { 64, 3, 192000 }, // 64 steps at 2X render 32
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.length);
        ExportRig rig;
        // A folder per case, named after its length, keeps one case's file out of the count of
        // another's at the end.
        rig.folder = rig.folder.getChildFile (juce::String (c.length));
        rig.pattern (c.length, c.speed);
        EXPECT_NEAR (OfflineRenderer::loopSeconds (rig.live.p), (double) c.loopFrames / 48000.0, 1e-9);

        const auto r = rig.exportPattern();
        ASSERT_TRUE (r.ok) << r.message;
        // The render stops on a block boundary, so the expected length comes from the rig and not
        // straight from loopFrames.
        const auto frames = rig.silentLoopFrames (c.loopFrames);
        EXPECT_EQ (r.seconds, (double) frames / 48000.0);
        EXPECT_EQ (r.message, juce::String (r.seconds, 2) + " s");
        EXPECT_FALSE (r.truncated);
        // No step is set, so the peak is compared with exactly zero, without a tolerance.
        EXPECT_EQ (r.peak, 0.0f);
        EXPECT_EQ (r.clipped, 0);

        const auto reader = readBack (r.file);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->numChannels, 2u);
        EXPECT_EQ (reader->bitsPerSample, 24u);
        EXPECT_EQ (reader->sampleRate, 48000.0);
        // The file must hold the same number of frames that the result reported in seconds, so a
        // header or a last block out of step with the report fails here.
        EXPECT_EQ (reader->lengthInSamples, frames);
        EXPECT_TRUE (named (r.file, "sans_titre_" + kStamp + "\\.wav")) << r.file.getFileName();
        EXPECT_EQ (r.file.getParentDirectory(), rig.folder);
        EXPECT_EQ (rig.files().size(), 1) << "no temporary file stays";
    }
}

// Takes one rig through both ends of a tail: a hit on the first step that fades before the cap,
// then a hit on the last step that the cap cuts.
TEST (OfflineExport, ASoundAfterTheLoopDiesAwayOrIsCutAtTheTailCap)
{
    ExportRig rig;
    rig.pattern (16, 2, { 0 });
    const auto dying = rig.exportPattern();
    ASSERT_TRUE (dying.ok) << dying.message;
    EXPECT_FALSE (dying.truncated);
    EXPECT_GT (dying.peak, 0.0f);
    EXPECT_GE (dying.seconds, 2.0);
    EXPECT_LT (dying.seconds, 2.0 + OfflineRenderer::kTailCapSeconds);
    {
        // One loop: the next loop's first hit, due at 2 s, never sounds in the tail.
        const auto reader = readBack (dying.file);
        ASSERT_NE (reader, nullptr);
        juce::AudioBuffer<float> back (2, (int) reader->lengthInSamples);
        reader->read (&back, 0, back.getNumSamples(), 0, true, true);
        // The first 0.1 s (4800 frames) gives the level of the hit itself. A second hit at frame
        // 96000 would be about as loud, far over the tenth allowed to the tail.
        const float hit = back.getMagnitude (0, 0, 4800);
        EXPECT_LT (back.getMagnitude (0, 96000, back.getNumSamples() - 96000), 0.1f * hit);
    }

    // A hit on the last step still rings at the loop end: the shortest cap cuts it.
    rig.pattern (16, 2, { 15 });
    // A cap of 0 is raised to the least one, 0.1 s. Step 15 starts at 15 * 6000 = 90000 and the
    // file ends at 96000 + 4800 = 100800, so the hit has 10800 frames (0.225 s) to ring.
    const auto cut = rig.exportPattern (0.0);
    ASSERT_TRUE (cut.ok) << cut.message;
    EXPECT_TRUE (cut.truncated);
    EXPECT_TRUE (cut.message.endsWith (" s -- TRUNCATED at the tail cap")) << cut.message;
    // The latency is only printed when the check fails; the expected length does not include it.
    const juce::int64 latency = rig.live.p.getLatencySamples();
    EXPECT_EQ (cut.seconds, (double) (96000 + 4800) / 48000.0) << "loop end plus the 0.1 s least cap, latency " << latency;

    const auto reader = readBack (cut.file);
    ASSERT_NE (reader, nullptr);
    juce::AudioBuffer<float> back (2, (int) reader->lengthInSamples);
    reader->read (&back, 0, back.getNumSamples(), 0, true, true);
    // The last 128 frames must still be above the silence threshold, which shows that the cap
    // ended the file and not the fading of the sound.
    EXPECT_GT (back.getMagnitude (0, back.getNumSamples() - 128, 128), OfflineRenderer::kSilence) << "still ringing at the cut";
}

TEST (OfflineExport, TheSongPlaysItsPassagesThenItsTailOrIsCutAtTheSongCap)
{
    ExportRig rig;
    rig.pattern (16, 2, { 0 });
    // The 2 s pattern is played twice, hence the 4 s and the 2 passages expected below.
    rig.song ({ patternRow (0, 2), seq::SongRow {} });
    const auto r = rig.exportSong();
    ASSERT_TRUE (r.ok) << r.message;
    EXPECT_FALSE (r.truncated);
    EXPECT_GE (r.seconds, 4.0);
    EXPECT_LT (r.seconds, 4.0 + 30.0);
    EXPECT_EQ (r.message, juce::String (r.seconds, 2) + " s, 2 passages");
    EXPECT_TRUE (named (r.file, "sans_titre_song_" + kStamp + "\\.wav")) << r.file.getFileName();
    const auto reader = readBack (r.file);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->bitsPerSample, 24u);

    // A song longer than its cap (the least, 1 s) is stopped there, gets its tail, and says so.
    const auto cut = rig.exportSong (0.0);
    ASSERT_TRUE (cut.ok) << cut.message;
    EXPECT_TRUE (cut.truncated);
    // The message still counts 2 passages, although a stop at 1 s falls halfway through the first
    // one.
    EXPECT_TRUE (cut.message.endsWith (" s, 2 passages -- TRUNCATED")) << cut.message;
    EXPECT_GE (cut.seconds, 1.0);
    EXPECT_LT (cut.seconds, 2.0);
}

TEST (OfflineExport, SongsThatCannotBeExportedAreRefusedBeforeRendering)
{
    struct Case
    {
        const char* name;
        std::vector<seq::SongRow> rows;
        const char* message;
    };
    const Case cases[] = {
        { "empty", {}, "SONG IS EMPTY" },
        { "endless loop", { patternRow (0), jumpRow (0, 0) }, "SONG NEVER ENDS -- AN ENDLESS LOOP OR A JUMP BACK" },
        { "halt first", { jumpRow (0) }, "SONG HAS NO PATTERN" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ExportRig rig;
        seq::Song s;
        // The count is never below 1, so the "empty" case is a song of one default row, not a song
        // of no rows.
        s.count = std::max<int> (1, (int) c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i)
            s.rows[i] = c.rows[i];
        rig.live.p.getSong().setSong (s);
        const auto r = rig.exportSong();
        EXPECT_FALSE (r.ok);
        EXPECT_EQ (r.message, c.message);
        EXPECT_EQ (r.file, juce::File());
        EXPECT_EQ (r.seconds, 0.0);
        // The folder must still be missing: a refused song may not even create the place its file
        // would have gone to.
        EXPECT_FALSE (rig.folder.exists()) << "nothing is created";
    }
}

TEST (OfflineExport, AnUnreachableFolderIsReportedAndNothingIsWritten)
{
    ExportRig rig;
    // A plain file stands where a parent folder is needed, so "out" cannot be created under it,
    // whatever rights the user running the test has.
    const auto blocker = writeText (home().getChildFile ("blocker"), "a file, not a folder");
    const auto r = OfflineRenderer::exportPattern (rig.live.p, blocker.getChildFile ("out"), OfflineRenderer::patternSettings());
    EXPECT_FALSE (r.ok);
    EXPECT_EQ (r.message, "output folder unreachable");
    EXPECT_EQ (r.file, juce::File());
    EXPECT_TRUE (blocker.existsAsFile());
}

TEST (OfflineExport, TwoExportsOfOneNameInOneSecondKeepBothFiles)
{
    ExportRig rig;
    rig.pattern (8, 2);
    const auto first = rig.exportPattern();
    const auto second = rig.exportPattern();
    ASSERT_TRUE (first.ok && second.ok);
    EXPECT_NE (first.file, second.file);
    EXPECT_TRUE (first.file.existsAsFile());
    EXPECT_TRUE (second.file.existsAsFile());
    const auto firstStem = first.file.getFileNameWithoutExtension();
    // The clock may pass to the next second between the two exports. The stamps then differ and
    // the names are distinct without a number, so the "_2" is required only when the second name
    // begins with the first stem.
    if (second.file.getFileNameWithoutExtension().startsWith (firstStem))
    {
        EXPECT_EQ (second.file.getFileNameWithoutExtension(), firstStem + "_2") << "same second: numbered";
    }
    EXPECT_EQ (rig.files().size(), 2);
}

TEST (OfflineExport, ACurrentPresetNamesTheFile)
{
    ExportRig rig;
    const auto preset = writeText (PresetLibrary::folder().getChildFile ("Groove 7.xml"), "<TARVO/>");
    rig.live.p.getPresets().restoreCurrent ("Groove 7");
    // This must hold before the export: with no current preset the name would begin with
    // "sans_titre", and the check on the name would fail for another reason than the one tested.
    ASSERT_EQ (rig.live.p.getPresets().currentPreset(), preset);
    rig.pattern (8, 2);
    const auto r = rig.exportPattern();
    ASSERT_TRUE (r.ok) << r.message;
    EXPECT_TRUE (named (r.file, "Groove 7_" + kStamp + "\\.wav")) << r.file.getFileName();
}
