// A patch audition is a preview: a host's state load ends it with nothing put
// back, a host's save holds the track's own sound, an edit to the auditioned
// track keeps the patch with the edit, and saving a patch leaves the next
// audition's backup as the track is then.
#include "PatchBrowserRig.h"

#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using tarvo::test::PatchRig;
using tarvo::ui::project::Page;

namespace
{
constexpr float kTolerance = 1.0e-3f;
constexpr float kOwnCutoff = 0.2f, kPatchCutoff = 0.9f, kSampledCutoff = 0.45f, kRecalledCutoff = 0.55f;

// Track 1 plays an_kick; the user's sounds are "Bright" (fm_kick) and "Sampled"
// (a sample player holding "patch.wav"), in that order.
struct Preview : PatchRig
{
    const juce::File samples = tarvo::test::home().getChildFile ("samples");
    const juce::File patchSample = tarvo::test::writeConstantWav (samples.getChildFile ("patch.wav"), 0.1, 8000.0, { 0.3f });
    const juce::File ownSample = tarvo::test::writeConstantWav (samples.getChildFile ("own.wav"), 0.2, 8000.0, { -0.4f });

    Preview()
    {
        mySound ("Bright", "fm_kick", kPatchCutoff);
        setSound (15, "rm_play", kSampledCutoff);
        EXPECT_TRUE (processor.getSamples().loadSample (15, patchSample, true));
        EXPECT_TRUE (juce::File (processor.getSounds().save (15, "Sampled")).existsAsFile());
        processor.getSamples().clearSample (15);
        setSound (0, "an_kick", kOwnCutoff);
    }

    // Opens the window and auditions a row of the user's sounds on track 1.
    void audition (int row)
    {
        processor.getLive().selectedTrack = 0;
        if (! window.isVisible())
            open();
        list().deselectAllRows();
        list().selectRow (row);
    }

    bool soundOn (int track, const char* machineId, float cut)
    {
        return machine (track) == tarvo::MachineRegistry::indexOfId (machineId) && std::abs (cutoff (track) - cut) < kTolerance;
    }

    void dropOnTrackRow (int track, const juce::File& file)
    {
        window.showPage (Page::samples);
        const auto row = window.layout().sampleRows[(size_t) track].getCentre();
        window.filesDropped ({ file.getFullPathName() }, row.x, row.y);
    }
};

// Runs the call on the message thread or on a thread of its own, as hosts do.
void onHostThread (bool otherThread, const std::function<void()>& call)
{
    if (otherThread)
        std::thread (call).join();
    else
        call();
}
} // namespace

TEST (PatchAuditionPreview, AHostStateLoadEndsTheAuditionAndNothingIsPutBackOverIt)
{
    for (const bool otherThread : { false, true })
    {
        SCOPED_TRACE (otherThread ? "another thread" : "the message thread");
        Preview rig;
        rig.setSound (0, "an_snare", kRecalledCutoff);
        rig.processor.getSamples().loadSample (0, rig.ownSample, false);
        juce::MemoryBlock recalled;
        rig.processor.getStateInformation (recalled);
        rig.processor.getSamples().clearSample (0);
        rig.setSound (0, "an_kick", kOwnCutoff);

        rig.audition (1);
        ASSERT_EQ (rig.processor.getSamples().file (0), rig.patchSample);
        onHostThread (otherThread, [&] { rig.processor.setStateInformation (recalled.getData(), (int) recalled.getSize()); });
        ASSERT_TRUE (rig.soundOn (0, "an_snare", kRecalledCutoff));

        rig.press ("close");
        EXPECT_TRUE (rig.soundOn (0, "an_snare", kRecalledCutoff)) << "nothing is put back over the host's state";
        EXPECT_EQ (rig.processor.getSamples().file (0), rig.ownSample);
        EXPECT_TRUE (rig.backups().isEmpty());
        EXPECT_FALSE (rig.processor.getUndo().isAside());

        // The next audition keeps the recalled sound and puts it back.
        rig.audition (0);
        EXPECT_TRUE (rig.soundOn (0, "fm_kick", kPatchCutoff));
        rig.press ("close");
        EXPECT_TRUE (rig.soundOn (0, "an_snare", kRecalledCutoff));
        EXPECT_EQ (rig.processor.getSamples().file (0), rig.ownSample);
    }
}

TEST (PatchAuditionPreview, TheHostSavesTheTracksOwnSoundWhileAPatchPlays)
{
    struct Case
    {
        const char* what;
        int row;
        bool ownSample;
        bool otherThread;
    };
    const Case cases[] {
        { "a synth patch, saved on the message thread", 0, false, false },
        { "a synth patch, saved on another thread", 0, false, true },
        { "a sample patch over a track with its own sample", 1, true, true },
        { "a sample patch over a track without a sample", 1, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Preview rig;
        if (c.ownSample)
        {
            ASSERT_TRUE (rig.processor.getSamples().loadSample (0, rig.ownSample, false));
        }
        const auto own = rig.processor.getSamples().file (0);
        rig.audition (c.row);
        const float previewed = rig.cutoff (0);
        ASSERT_GT (std::abs (previewed - kOwnCutoff), kTolerance);

        juce::MemoryBlock saved;
        onHostThread (c.otherThread, [&] { rig.processor.getStateInformation (saved); });
        EXPECT_NEAR (rig.cutoff (0), previewed, kTolerance) << "the preview plays on";

        const auto reopened = std::make_unique<TarvoAudioProcessor>();
        const auto cutoffOnReopening = [&] {
            reopened->setStateInformation (saved.getData(), (int) saved.getSize());
            return reopened->getParameterTree().getParameter (tarvo::ParamIds::cutoff (0))->getValue();
        };
        EXPECT_NEAR (cutoffOnReopening(), kOwnCutoff, kTolerance);
        EXPECT_EQ (reopened->getMachines().requested (0), tarvo::MachineRegistry::indexOfId ("an_kick"));
        EXPECT_EQ (reopened->getSamples().file (0), own);

        // A kept patch is the track's sound: the host saves it.
        rig.press ("loadSound");
        rig.processor.getStateInformation (saved);
        EXPECT_NEAR (cutoffOnReopening(), previewed, kTolerance);
    }
}

// A host saving over and over on its own thread while patches come and go on
// track 1: every save holds the track's own sound.
TEST (PatchAuditionPreview, EverySaveOnAHostThreadDuringAuditionsHoldsTheTracksOwnSound)
{
    Preview rig;
    std::atomic<bool> done { false };
    std::vector<juce::MemoryBlock> saves;
    std::thread host ([&] {
        while (! done.load())
        {
            saves.emplace_back();
            rig.processor.getStateInformation (saves.back());
        }
    });
    for (int i = 0; i < 24; ++i)
    {
        rig.audition (i % 2);
        if (i % 6 == 5)
            rig.press ("close");
    }
    rig.press ("close");
    done = true;
    host.join();

    ASSERT_FALSE (saves.empty());
    const auto reopened = std::make_unique<TarvoAudioProcessor>();
    const size_t stride = std::max<size_t> (1, saves.size() / 32);
    for (size_t i = 0; i < saves.size(); i += stride)
    {
        SCOPED_TRACE ("save " + std::to_string (i));
        reopened->setStateInformation (saves[i].getData(), (int) saves[i].getSize());
        EXPECT_EQ (reopened->getMachines().requested (0), tarvo::MachineRegistry::indexOfId ("an_kick"));
        EXPECT_NEAR (reopened->getParameterTree().getParameter (tarvo::ParamIds::cutoff (0))->getValue(), kOwnCutoff, kTolerance);
        EXPECT_EQ (reopened->getSamples().file (0), juce::File());
    }
}

TEST (PatchAuditionPreview, AnEditToTheAuditionedTrackKeepsThePatchWithTheEdit)
{
    struct Case
    {
        const char* what;
        int row;
        std::function<void (Preview&)> edit;
        const char* machine; // after the close
        bool dropped;        // the dropped WAV stays on the track
    };
    const juce::File wav = tarvo::test::writeWav (tarvo::test::home().getChildFile ("drop.wav"));
    const Case cases[] {
        { "a WAV dropped on its row", 0, [&wav] (Preview& r) { r.dropOnTrackRow (0, wav); }, "rm_play", true },
        { "a WAV dropped on the row of a sample patch", 1, [&wav] (Preview& r) { r.dropOnTrackRow (0, wav); }, "rm_play", true },
        { "its machine changed on the panel", 0,
          [] (Preview& r) { r.processor.getMachines().select (0, tarvo::MachineRegistry::indexOfId ("an_snare")); }, "an_snare",
          false },
        { "its sample cleared on the SAMPLES page", 1,
          [] (Preview& r) {
              r.window.showPage (Page::samples);
              r.press ("clearSample");
          },
          "rm_play", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Preview rig;
        rig.audition (c.row);
        const float previewed = rig.cutoff (0);
        c.edit (rig);
        rig.window.showPage (Page::project);
        rig.press ("close");
        EXPECT_EQ (rig.machine (0), tarvo::MachineRegistry::indexOfId (c.machine));
        EXPECT_NEAR (rig.cutoff (0), previewed, kTolerance) << "the patch stays";
        EXPECT_EQ (rig.processor.getSamples().file (0), c.dropped ? wav : juce::File());
        EXPECT_TRUE (rig.backups().isEmpty());

        // The patch with its edit is one undo step after the track's own sound.
        ASSERT_TRUE (rig.processor.getUndo().undo());
        EXPECT_TRUE (rig.soundOn (0, "an_kick", kOwnCutoff));
        EXPECT_EQ (rig.processor.getSamples().file (0), juce::File());
    }
}

// SP-PLAY with a WAV, SAVE PATCH, CLEAR, then a sample patch auditioned and
// put back: the track has no sample, as before the audition.
TEST (PatchAuditionPreview, SavingAPatchStartsNoAuditionAndThePutBackIsTheTrackAsTheAuditionFoundIt)
{
    Preview rig;
    rig.setSound (0, "rm_play", kOwnCutoff);
    ASSERT_TRUE (rig.processor.getSamples().loadSample (0, rig.ownSample, true));
    rig.open();
    rig.list().deselectAllRows();
    rig.press ("saveSound");
    ASSERT_TRUE (rig.status().startsWith ("SAVED PATCH OF TRACK 1: ")) << rig.status();
    EXPECT_TRUE (rig.backups().isEmpty()) << "saving starts no audition";

    rig.window.showPage (Page::samples);
    rig.press ("clearSample");
    ASSERT_EQ (rig.processor.getSamples().file (0), juce::File());
    rig.window.showPage (Page::project);

    const auto mine = rig.processor.getSoundLists().mySounds();
    int sampled = -1;
    for (size_t i = 0; i < mine.size(); ++i)
        if (mine[i].name == "Sampled")
            sampled = (int) i;
    rig.list().selectRow (sampled);
    ASSERT_EQ (rig.status(), "LISTEN: Sampled  --  LOAD PATCH KEEPS IT");
    ASSERT_EQ (rig.processor.getSamples().file (0), rig.patchSample);

    rig.press ("close");
    EXPECT_EQ (rig.processor.getSamples().file (0), juce::File()) << "no sample, as the audition found the track";
    EXPECT_TRUE (rig.soundOn (0, "rm_play", kOwnCutoff));
    EXPECT_TRUE (rig.backups().isEmpty());
}
