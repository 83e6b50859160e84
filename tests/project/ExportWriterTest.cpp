// The streamed WAV writer of the export: the skipped latency, peak and clipped
// samples, the file's form, free names, and no file unless committed.
#include "project/ExportWriter.h"
#include "tests/project/ExportRig.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
juce::File outFolder()
{
    auto folder = home().getChildFile ("out");
    folder.createDirectory();
    return folder;
}
} // namespace

TEST (ExportWriter, KeepsWhatFollowsTheSkippedFramesAndMeasuresIt)
{
    // The first 100 frames are to be dropped: of the 128 + 128 + 20 written below, 176 remain.
    ExportWriter writer (outFolder(), "take", 48000.0, 100);
    ASSERT_EQ (writer.open(), ExportWriter::Opened::ok);
    // Three blocks; the loud samples sit in the skipped part, then past it.
    std::vector<float> left (128, 0.25f), right (128, -0.5f);
    // Were this sample measured, the clipped count would be 5 instead of 4.
    left[10] = 1.0f; // skipped
    ASSERT_TRUE (writer.write (left.data(), right.data(), 128));
    left[10] = 0.25f;
    // Four of these count as clipped: 0.9999, -0.9999, 1.5 and -3.0. The other two lie just under
    // the threshold on either side of zero. The peak is the largest magnitude before clamping,
    // hence 3.0.
    const float levels[] = { 0.9999f, -0.9999f, 0.9998f, -0.99989f, 1.5f, -3.0f };
    for (size_t i = 0; i < std::size (levels); ++i)
        left[i] = levels[i];
    ASSERT_TRUE (writer.write (left.data(), right.data(), 128));
    ASSERT_TRUE (writer.write (right.data(), right.data(), 20));
    ASSERT_TRUE (writer.commit());

    EXPECT_EQ (writer.frames(), 128 * 2 + 20 - 100);
    EXPECT_EQ (writer.peak(), 3.0f);
    EXPECT_EQ (writer.clipped(), 4) << "0.9999 and beyond, each channel counted";
    EXPECT_EQ (writer.file(), outFolder().getChildFile ("take.wav"));

    const auto reader = readBack (writer.file());
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->bitsPerSample, 24u);
    EXPECT_EQ (reader->sampleRate, 48000.0);
    ASSERT_EQ (reader->lengthInSamples, 176);
    juce::AudioBuffer<float> back (2, 176);
    reader->read (&back, 0, 176, 0, true, true);
    EXPECT_NEAR (back.getSample (0, 0), 0.25f, 1e-6f) << "frame 100 of the render comes first";
    EXPECT_NEAR (back.getSample (1, 0), -0.5f, 1e-6f);
    // The second block starts at frame 128 of the render, which is 28 in the file once 100 are
    // skipped; 1.5 and -3.0, at 4 and 5 in that block, come back at 32 and 33. The tolerance
    // leaves room for 24-bit rounding, whose step is about 1.2e-7.
    EXPECT_NEAR (back.getSample (0, 28), 0.9999f, 1e-6f);
    EXPECT_NEAR (back.getSample (0, 32), 1.0f, 1e-6f) << "clamped to full scale";
    EXPECT_NEAR (back.getSample (0, 33), -1.0f, 1e-6f);
}

TEST (ExportWriter, LeavesNoFileUnlessCommitted)
{
    {
        // The inner scope ends the writer's life without a commit, so the count after it shows
        // that its destructor removed the temporary file.
        ExportWriter writer (outFolder(), "cancelled", 48000.0, 0);
        ASSERT_EQ (writer.open(), ExportWriter::Opened::ok);
        std::vector<float> block (128, 0.1f);
        writer.write (block.data(), block.data(), 128);
        EXPECT_EQ (outFolder().getNumberOfChildFiles (juce::File::findFiles), 1) << "the hidden temporary sibling";
        EXPECT_FALSE (writer.file().exists());
    }
    EXPECT_EQ (outFolder().getNumberOfChildFiles (juce::File::findFiles), 0);
}

TEST (ExportWriter, NeverReplacesAFileOfTheSameName)
{
    const auto earlier = writeText (outFolder().getChildFile ("song.wav"), "earlier");
    EXPECT_EQ (ExportWriter::freeName (outFolder(), "song"), outFolder().getChildFile ("song_2.wav"));

    // A file that appears under the target's name while rendering is kept too.
    ExportWriter writer (outFolder(), "late", 48000.0, 0);
    ASSERT_EQ (writer.open(), ExportWriter::Opened::ok);
    // The order matters: open() has already settled on late.wav, and the file is put there before
    // commit(), which must then move on to late_2.wav. The path is kept in "taken" because file()
    // gives the new name afterwards.
    const auto taken = writeText (writer.file(), "another export");
    ASSERT_TRUE (writer.commit()) << "a render that keeps nothing still writes one frame";
    EXPECT_EQ (writer.file(), outFolder().getChildFile ("late_2.wav"));
    EXPECT_EQ (writer.frames(), 1);
    EXPECT_EQ (taken.loadFileAsString(), "another export");
    EXPECT_EQ (earlier.loadFileAsString(), "earlier");
}
