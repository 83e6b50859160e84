// Sample paths read with a state: the sample folder is walked at most once per
// load and not at all on undo and redo, and a path naming a FIFO or a device is
// never opened, so a load always completes.
#include "machines/ParamIds.h"
#include "project/PresetLibrary.h"
#include "project/ProcessorHarness.h"
#include "project/SampleReader.h"
#include "project/StateHarness.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// One channel at a constant 0.2 for 0.1 s at 8000 Hz, so 800 frames. The returned file is what the
// tests compare a loaded path with.
juce::File wav (const juce::File& file) { return writeConstantWav (file, 0.1, 8000.0, { 0.2f }); }

// "samples" and "bank" elements naming every track and every bank slot.
juce::String sampleElements (const std::function<juce::String (int)>& track, const std::function<juce::String (int)>& slot)
{
    // An empty string from a callback still writes its attribute, as file5="", so a document built
    // here names all 64 places: 16 tracks and 48 slots.
    juce::String samples = "<samples", bank = "<bank";
    for (int t = 0; t < 16; ++t)
        samples << " file" << t << "=\"" << track (t) << "\"";
    for (int s = 0; s < 48; ++s)
        bank << " file" << s << "=\"" << slot (s) << "\"";
    return samples + "/>" + bank + "/>";
}

// Ticks until more than kQuietMs has gone by: the loop runs floor(kQuietMs / kTickMs) + 1 times,
// so a quiet time of 10 ticks gets 11. The undo test calls it after each change and then expects a
// step to undo for each.
void settle (ProcessorRig& rig)
{
    for (juce::uint32 waited = 0; waited <= UndoHistory::kQuietMs; waited += TarvoAudioProcessor::kTickMs)
        rig.tick();
}

// Opens the FIFO for writing whenever a reader waits on it, so a blocked reader
// goes on (reading nothing), and says whether one ever did.
struct FifoWatch
{
    explicit FifoWatch (const juce::File& fifo)
        : path (fifo.getFullPathName().toStdString()),
          watcher ([this] {
              // A non-blocking open for writing fails while nobody has the FIFO open for reading,
              // and succeeds once a reader is there or waiting in its own open. A descriptor here
              // therefore means that the code under test opened the FIFO.
              while (! done.load())
                  if (const int fd = ::open (path.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
                  {
                      // Set before the close, which is what gives the reader its end of file, so a
                      // reader that reads to the end cannot finish ahead of the flag.
                      readerWaited.store (true);
                      ::close (fd);
                  }
                  else
                      std::this_thread::yield();
          })
    {
    }

    // Also ends the thread when a failed ASSERT leaves the test early; destroying a std::thread
    // that is still joinable would terminate the program.
    ~FifoWatch() { stop(); }

    // May be called twice: after the first join the thread is no longer joinable, so the
    // destructor's call just sets the flag again.
    void stop()
    {
        done.store (true);
        if (watcher.joinable())
            watcher.join();
    }

    std::string path;
    std::atomic<bool> done { false }, readerWaited { false };
    // Has to stay the last member: members are initialised in the order they are declared, and the
    // thread reads the path and both flags as soon as it starts.
    std::thread watcher;
};

juce::File makeFifo (const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    // EXPECT and not ASSERT, as an ASSERT returns without a value and cannot stand in a function
    // that returns a file. mkfifo needs the parent folder and fails when the name is taken.
    EXPECT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
    return file;
}
} // namespace

TEST (SampleLoad, ALoadWalksTheSampleFolderOnceForAllMissingPaths)
{
    const auto folder = PresetLibrary::sampleFolder();
    // Ten files in each of pack0 to pack3, so that the walk has subfolders and other names to pass
    // through.
    for (int i = 0; i < 40; ++i)
        wav (folder.getChildFile ("pack" + juce::String (i % 4) + "/other" + juce::String (i) + ".wav"));
    const auto found = wav (folder.getChildFile ("moved/kick.wav"));

    ProcessorRig rig;
    const auto gone = [] (int i) { return "/gone/away/missing" + juce::String (i) + ".wav"; };
    // Track 3's folder does not exist, but its file name is that of moved/kick.wav, so it is the
    // one path of the 64 that a search by name can settle.
    loadText (rig.p, document (sampleElements ([&] (int t) { return t == 3 ? juce::String ("/gone/kick.wav") : gone (t); },
                                               [&] (int s) { return gone (100 + s); })));
    EXPECT_EQ (rig.p.getSampleDocument().folderWalks(), 1) << "63 paths not found, one walk";
    EXPECT_EQ (rig.p.getSamples().file (3), found) << "found by name";
    EXPECT_EQ (rig.p.getSamples().file (0), juce::File (gone (0))) << "missing, with its stored path";
    EXPECT_EQ (rig.p.getSamples().sample (0), nullptr);
    EXPECT_EQ (rig.p.getSamples().bankFile (47), juce::File (gone (147)));
}

TEST (SampleLoad, UndoAndRedoDoNotSearchForSamplesThatStayMissing)
{
    const auto folder = PresetLibrary::sampleFolder();
    wav (folder.getChildFile ("a/unrelated.wav"));
    ProcessorRig rig;
    // Tracks take s0 to s15 and the first four bank slots s20 to s23, so no file serves both a
    // track and a slot.
    const auto stored = [] (int i) { return home().getChildFile ("gone/s" + juce::String (i) + ".wav"); };
    loadText (rig.p, document (sampleElements ([&] (int t) { return stored (t).getFullPathName(); },
                                               [&] (int s) { return s < 4 ? stored (20 + s).getFullPathName() : juce::String(); })));
    ASSERT_EQ (rig.p.getSampleDocument().folderWalks(), 1);
    rig.p.getUndo().markSaved();
    rig.p.getUndo().captureSnapshot();

    // After two undos and one redo the history stands at the -2 step, which leaves one more undo
    // for when the files are back.
    for (const float gain : { -2.0f, -4.0f })
    {
        rig.set (ParamIds::masterGain, gain);
        settle (rig);
    }
    auto& undo = rig.p.getUndo();
    ASSERT_TRUE (undo.undo());
    ASSERT_TRUE (undo.undo());
    ASSERT_TRUE (undo.redo());
    EXPECT_EQ (rig.p.getSampleDocument().folderWalks(), 1) << "nothing moved: no walk";
    EXPECT_EQ (rig.p.getSamples().file (5), stored (5));
    EXPECT_EQ (rig.p.getSamples().sample (5), nullptr);

    // A file back at its stored place is read by the next step, still without a walk.
    wav (stored (5));
    // s21 belongs to bank slot 1, since the slots count from 20. s6 stays absent, to show that a
    // missing file beside a found one starts no walk either.
    wav (stored (21));
    ASSERT_TRUE (undo.undo());
    EXPECT_NE (rig.p.getSamples().sample (5), nullptr);
    EXPECT_NE (rig.p.getSamples().bankSample (1), nullptr);
    EXPECT_EQ (rig.p.getSamples().sample (6), nullptr);
    EXPECT_EQ (rig.p.getSampleDocument().folderWalks(), 1);
}

TEST (SampleLoad, FifosAndDevicesAreNeverOpened)
{
    const auto fifo = makeFifo (home().getChildFile ("pipe.wav"));
    for (const auto& file : { fifo, juce::File ("/dev/null"), juce::File ("/dev/zero") })
    {
        // Started before the read: opening a FIFO for reading blocks until a writer comes, so
        // without the watch a wrong open would hang the test instead of failing it.
        FifoWatch watch (fifo);
        juce::String error;
        EXPECT_EQ (readSample (file, error), nullptr) << file.getFullPathName();
        EXPECT_TRUE (error.startsWith ("UNREADABLE ")) << error;
        // Joins the thread first, so the flag has its final value when it is read.
        watch.stop();
        EXPECT_FALSE (watch.readerWaited.load()) << file.getFullPathName();
    }
}

TEST (SampleLoad, AStateNamingAFifoLoadsWhole)
{
    const auto fifo = makeFifo (PresetLibrary::sampleFolder().getChildFile ("pipe.wav"));
    const auto kick = wav (PresetLibrary::sampleFolder().getChildFile ("kick.wav"));
    ProcessorRig rig;
    FifoWatch watch (fifo);
    // The parameter and the pattern show that the rest of the state loads too. The FIFO stands at
    // track 0 and at bank slot 0, ahead of the ordinary file at track 1.
    loadText (rig.p, document (juce::String ("<PARAM id=\"") + ParamIds::masterGain + "\" value=\"-6\"/>"
                               + "<patterns current=\"2\"><pat i=\"2\"><trk i=\"0\" len=\"16\" spd=\"2\"><st i=\"4\"/></trk></pat></patterns>"
                               + sampleElements ([&] (int t) { return t == 0 ? fifo.getFullPathName() : t == 1 ? kick.getFullPathName() : juce::String(); },
                                                 [&] (int s) { return s == 0 ? fifo.getFullPathName() : juce::String(); })));
    watch.stop();
    EXPECT_FALSE (watch.readerWaited.load()) << "the load opened the FIFO and waited on it";
    EXPECT_EQ (rig.get (ParamIds::masterGain), -6.0f);
    EXPECT_EQ (rig.p.getPatterns().currentIndex(), 2);
    // The step element gives just its index; being listed is enough to make its trig 1.
    EXPECT_EQ (rig.p.getPatterns().pattern (2).tracks[0].steps[4].trig, 1);
    EXPECT_EQ (rig.p.getSamples().file (0), fifo) << "missing, its path kept for the next save";
    EXPECT_EQ (rig.p.getSamples().sample (0), nullptr);
    EXPECT_NE (rig.p.getSamples().sample (1), nullptr) << "the samples after it load too";
    EXPECT_EQ (rig.p.getSamples().bankSample (0), nullptr);
}
