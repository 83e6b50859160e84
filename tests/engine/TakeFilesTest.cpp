// Take files: the folder, names and format, writing through a hidden ".part" file, the
// take counter, listing and stepping through a track's takes.
#include "engine/TakeFiles.h"
#include "tests/machines/sample/SampleFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvo;

namespace
{
// Records or builds finished takes, delivers them to disk and checks the resulting files, names,
// messages and counter. Delivery names the file from the destination and the counter, writes it
// and returns the take with the file's name, size and time; listing and stepping then work from
// the folder, by file name and modification time. Tracks count from 0 in calls and from 1 in
// names, so track 4 writes TAKE-05. The exact folder listings need the presets folder to hold no
// earlier takes.
juce::File presetFolder() { return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("presets"); }

// The frame count tells takes apart: a test that reads a file back learns from its length which
// write it came from.
FinishedTake finishedTake (int destination, int frames, double rate = 12000.0)
{
    std::vector<float> v ((size_t) frames);
    for (int i = 0; i < frames; ++i)
        v[(size_t) i] = 0.5f * std::sin (0.01f * (float) i);
    return { destination, makeSample (std::move (v), rate, "TAKE-" + juce::String (destination + 1).paddedLeft ('0', 2)) };
}

juce::MemoryBlock contentOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

// Hidden files and folders are listed too, since no flag excludes them, so a .part file left
// behind would show up in the comparison.
juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (f.getFileName());
    names.sort (false);
    return names;
}

// Records a take through the slots and returns it finished.
FinishedTake recordTake (double seconds, int divisor, int track)
{
    TakeSlots slots;
    slots.prepare (48000.0, 0);
    slots.prepareBuffers();
    TakeRequest r;
    r.length = seconds;
    r.rateDivisor = divisor;
    slots.start (track, r, 0, 0);
    std::vector<float> left (512), right (512);
    TakeSources sources;
    sources.mainL = left.data();
    sources.mainR = right.data();
    // A fresh set of slots records into slot 0. Two seconds at 48 kHz are 96000 samples, so that
    // take ends within the 188th block; done carries the sine's phase from block to block.
    for (long long done = 0; slots.slot (0).state.load() == TakeSlot::Recording; done += 512)
    {
        for (int i = 0; i < 512; ++i)
            left[(size_t) i] = right[(size_t) i] = 0.5f * std::sin (0.001f * (float) (done + i));
        slots.recordBlock (sources, 512);
    }
    auto takes = slots.collectFinished();
    // at() throws when no take was finished, for instance because the start was refused and the
    // loop never ran.
    return std::move (takes.at (0));
}
} // namespace

TEST (TakeFiles, ATwoSecondTakeAtDivisorFourIsATwelveKilohertzMono24BitFile)
{
    const auto folder = takesFolder (presetFolder(), "a1b2c3");
    EXPECT_EQ (folder, presetFolder().getChildFile ("Samples/Takes/a1b2c3"));
    int counter = 0;
    // Track 4 names no destination, so the take goes to track 5, shown as 06. Its 96000 input
    // samples at divisor 4 leave 24000 frames at 12000 Hz.
    const auto delivered = deliverTake (recordTake (2.0, 4, 4), true, counter, folder);

    EXPECT_EQ (delivered.file, folder.getChildFile ("TAKE-06-1.wav"));
    EXPECT_EQ (namesIn (folder), juce::StringArray { "TAKE-06-1.wav" }) << "no .part file remains";
    const auto wav = test::readWav (delivered.file);
    EXPECT_EQ (wav.rate, 12000.0);
    EXPECT_EQ (wav.channels, 1);
    EXPECT_EQ (wav.bits, 24);
    EXPECT_EQ (wav.frames, 24000);
    ASSERT_EQ (delivered.sample->frames.size(), 24000u);
    // Samples the take at intervals of 997 frames; the tolerance of 1e-6 leaves room for 24-bit
    // rounding, whose step is about 1.2e-7.
    for (size_t i = 0; i < 24000; i += 997)
        ASSERT_NEAR (wav.mono[i], delivered.sample->frames[i], 1e-6) << i;

    EXPECT_EQ (delivered.destination, 5);
    EXPECT_EQ (delivered.sample->name, "TAKE-06-1");
    EXPECT_EQ (delivered.sample->fileSize, delivered.file.getSize());
    EXPECT_EQ (delivered.sample->modificationTime, delivered.file.getLastModificationTime().toMilliseconds());
    EXPECT_EQ (delivered.message, "TAKE -> TRACK 6  2.00 s");
    EXPECT_EQ (counter, 1);
}

TEST (TakeFiles, TheNinthTakeOfATrackReplacesTheFirst)
{
    const auto folder = takesFolder (presetFolder(), "000000");
    int counter = 0;
    for (int k = 0; k < 9; ++k)
        deliverTake (finishedTake (4, 100 + k), true, counter, folder);
    // The number in a name is the counter before it grows, modulo 8, plus 1: the ninth take sees 8
    // and gets 1, and a counter of 17 gives 2.
    EXPECT_EQ (counter, 9);
    // The extra parentheses are needed, because the preprocessor would otherwise split the braced
    // list at its commas into more macro arguments.
    EXPECT_EQ (namesIn (folder), (juce::StringArray { "TAKE-05-1.wav", "TAKE-05-2.wav", "TAKE-05-3.wav", "TAKE-05-4.wav",
                                                      "TAKE-05-5.wav", "TAKE-05-6.wav", "TAKE-05-7.wav", "TAKE-05-8.wav" }));
    EXPECT_EQ (test::readWav (folder.getChildFile ("TAKE-05-1.wav")).frames, 108);
    EXPECT_EQ (takeFileName (15, 17), "TAKE-16-2.wav");
}

TEST (TakeFiles, UnsavedAndFailedTakesStayInMemoryWithoutAFile)
{
    int counter = 0;
    const auto unsaved = deliverTake (finishedTake (4, 240), false, counter, takesFolder (presetFolder(), "abcdef"));
    EXPECT_EQ (unsaved.file, juce::File());
    EXPECT_EQ (unsaved.sample->name, "TAKE-05");
    EXPECT_EQ (unsaved.sample->fileSize, -1);
    EXPECT_EQ (unsaved.message, "TAKE -> TRACK 5  0.02 s");
    EXPECT_EQ (counter, 0);
    // An unsaved take does not even create the folders. The check also needs the presets folder to
    // be absent when the test begins.
    EXPECT_FALSE (presetFolder().exists());

    // A file where the folder should be: nothing can be written.
    const auto blocked = presetFolder().getChildFile ("blocked");
    presetFolder().createDirectory();
    blocked.replaceWithText ("not a folder");
    const auto failed = deliverTake (finishedTake (4, 240), true, counter, blocked.getChildFile ("takes"));
    EXPECT_EQ (failed.file, juce::File());
    EXPECT_EQ (failed.sample->name, "TAKE-05");
    EXPECT_EQ (failed.sample->frames.size(), 240u);
    EXPECT_EQ (failed.message, "TAKE -> TRACK 5  0.02 s  NOT SAVED");
    EXPECT_EQ (counter, 1) << "the counter grows also when the write fails";
}

TEST (TakeFiles, AFailedWriteLeavesTheTargetAloneAndAStalePartFileIsReplaced)
{
    const auto folder = presetFolder().getChildFile ("takes");
    const auto target = folder.getChildFile ("TAKE-05-1.wav");
    ASSERT_TRUE (writeTake (target, *finishedTake (4, 300).sample));
    const auto before = contentOf (target);

    // A folder in the way of the hidden file: the write fails, the target keeps its take.
    const auto part = folder.getChildFile (".TAKE-05-1.wav.part");
    // The child matters: JUCE's deleteFile() removes an empty folder, so a bare one might not stop
    // the write.
    part.getChildFile ("inside").create();
    EXPECT_FALSE (writeTake (target, *finishedTake (4, 500).sample));
    EXPECT_EQ (contentOf (target), before);

    // A stale hidden file is deleted before the next write.
    part.deleteRecursively();
    part.replaceWithText ("stale");
    EXPECT_TRUE (writeTake (target, *finishedTake (4, 500).sample));
    EXPECT_FALSE (part.exists());
    EXPECT_EQ (test::readWav (target).frames, 500);
}

TEST (TakeFiles, ATracksTakesAreListedOldestFirst)
{
    const auto folder = presetFolder().getChildFile ("takes");
    folder.createDirectory();
    const juce::Time base (2024, 0, 1, 12, 0);
    struct Made
    {
        const char* name;
        int minutes;
    };
    // The order is by modification time, then by name: 4 and 3 come first, while 1 and 2 share
    // minute 5. The rest must be skipped: another track, a hidden part file, another extension and
    // a track number without its leading zero.
    const Made kFiles[] = { { "TAKE-05-3.wav", 1 }, { "TAKE-05-1.wav", 5 }, { "TAKE-05-2.wav", 5 }, { "TAKE-05-4.wav", 0 },
                            { "TAKE-06-1.wav", 2 }, { ".TAKE-05-5.wav.part", 3 }, { "TAKE-05-6.aif", 3 }, { "TAKE-5-7.wav", 3 } };
    for (const auto& f : kFiles)
    {
        const auto file = folder.getChildFile (f.name);
        file.create();
        file.setLastModificationTime (base + juce::RelativeTime::minutes (f.minutes));
    }
    // A folder must not be listed as a take, even when its name fits.
    folder.getChildFile ("TAKE-05-9.wav").createDirectory();

    juce::StringArray listed;
    for (const auto& f : trackTakeFiles (folder, 4))
        listed.add (f.getFileName());
    EXPECT_EQ (listed, (juce::StringArray { "TAKE-05-4.wav", "TAKE-05-3.wav", "TAKE-05-1.wav", "TAKE-05-2.wav" }));
    EXPECT_TRUE (trackTakeFiles (folder, 16).isEmpty());
    EXPECT_TRUE (trackTakeFiles (folder, -1).isEmpty());
}

TEST (TakeFiles, SteppingThroughATracksTakes)
{
    const auto folder = presetFolder().getChildFile ("takes");
    folder.createDirectory();
    for (int k = 1; k <= 5; ++k)
    {
        const auto file = folder.getChildFile ("TAKE-05-" + juce::String (k) + ".wav");
        file.create();
        file.setLastModificationTime (juce::Time (2024, 0, 1, 12, k));
    }
    const auto take = [&folder] (int k) { return folder.getChildFile ("TAKE-05-" + juce::String (k) + ".wav"); };

    juce::File loaded;
    const TakeLoader load = [&loaded] (const juce::File& f, juce::String&) {
        loaded = f;
        return true;
    };
    struct Case
    {
        // The file the step starts from. An empty or foreign one has no place in the list, so
        // stepping lands on the newest take whatever the direction.
        juce::File current;
        int direction;
        const char* message;
        int loadedTake; // 0: nothing loaded
    };
    const Case kCases[] = {
        { take (2), 1, "TRACK 05: TAKE-05-3  3/5", 3 },
        { take (2), -1, "TRACK 05: TAKE-05-1  1/5", 1 },
        { take (1), -1, "TRACK 05: TAKE-05-1  1/5  (OLDEST)", 0 },
        { take (5), 1, "TRACK 05: TAKE-05-5  5/5  (NEWEST)", 0 },
        { juce::File(), -1, "TRACK 05: TAKE-05-5  5/5", 5 },
        { folder.getChildFile ("other.wav"), 1, "TRACK 05: TAKE-05-5  5/5", 5 },
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.message);
        // Cleared for each case, or a file from an earlier one could pass as loaded at the ends of
        // the list, where nothing may load.
        loaded = juce::File();
        EXPECT_EQ (loadAdjacentTake (4, c.direction, folder, c.current, load), c.message);
        EXPECT_EQ (loaded, c.loadedTake > 0 ? take (c.loadedTake) : juce::File());
    }

    const TakeLoader failing = [] (const juce::File&, juce::String& failure) {
        failure = "READ FAILED TAKE-05-3.wav";
        return false;
    };
    // The loader's failure text takes the place of the take name and count in the message.
    EXPECT_EQ (loadAdjacentTake (4, 1, folder, take (2), failing), "TRACK 05: READ FAILED TAKE-05-3.wav");
    EXPECT_EQ (loadAdjacentTake (5, 1, folder, {}, load), "TRACK 06: NO TAKES YET");
    EXPECT_EQ (loadAdjacentTake (16, 1, folder, {}, load), "");
}

TEST (TakeFiles, FoldersOfTheInstanceAndOfASavedPreset)
{
    const auto override = presetFolder().getChildFile ("elsewhere");
    // A folder given explicitly wins outright, whatever the preset folder and instance name are.
    EXPECT_EQ (takesFolder (presetFolder(), "a1b2c3", override), override);
    // The copy goes into a folder named after the preset without its extension, and its name has
    // no take number, so a preset has one such file per track.
    EXPECT_EQ (presetTakeCopy (presetFolder(), presetFolder().getChildFile ("Groove 1.xml"), 4),
               presetFolder().getChildFile ("Samples/Takes/Groove 1/TAKE-05.wav"));
}
