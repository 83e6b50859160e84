// The export leaves the world alone: the live instrument plays on unchanged,
// the private instance opens no instance link and writes no global file, a
// cancelled export leaves no file, and the export runs off the message thread.
#include "engine/PatternLinkWire.h"
#include "project/ExportJob.h"
#include "tests/engine/LinkTestSupport.h"
#include "tests/project/ExportRig.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tarvo;
using namespace tarvo::test;

TEST (OfflineExportIsolation, TheLiveInstrumentPlaysOnUnchangedAndNothingReachesLinkedInstances)
{
    ExportRig rig;
    auto& live = rig.live.p;
    live.getLinks().setHostedOverride (0); // outside a host a song's end sends STOP
    ASSERT_TRUE (live.getLinks().setInstanceLink (true)); // "link" is in the state's mapping
    LinkSpy spy;
    rig.pattern (16, 2, { 0, 4 });
    rig.song ({ patternRow (0), patternRow (0), seq::SongRow {} });
    rig.live.play (live.getPatterns().pattern (0));
    for (int b = 0; b < 8; ++b)
        rig.live.block();
    live.messageThreadWork();
    const auto hash = live.getUndo().editHash();
    auto* link = live.getLinks().patternLink();
    const auto passages = live.getSequencer().passages.load();

    const auto r = rig.exportSong();
    ASSERT_TRUE (r.ok) << r.message;
    const auto pattern = rig.exportPattern();
    ASSERT_TRUE (pattern.ok) << pattern.message;

    EXPECT_EQ (live.getUndo().editHash(), hash);
    EXPECT_EQ (live.getLinks().patternLink(), link);
    EXPECT_TRUE (live.getLinks().running());
    EXPECT_TRUE (live.getSequencer().runRequest.load());
    EXPECT_FALSE (live.getSong().playing());
    rig.live.block();
    EXPECT_TRUE (live.getSequencer().playing.load());
    EXPECT_EQ (live.getSequencer().passages.load(), passages);

    // Only the live instance's marker reaches the spy: no "PAT" or "STOP" from a private instance.
    link->sendLine ("PAT", "127");
    const auto got = spy.until (linkwire::line ("PAT", "127", link->id().toStdString()));
    ASSERT_EQ (got.size(), 1u) << got.front();
}

TEST (OfflineExportIsolation, APrivateInstanceOpensNoLinkAndWritesNoGlobalFile)
{
    juce::MemoryBlock state;
    {
        ProcessorRig live;
        live.p.getLinks().setInstanceLink (true);
        live.p.getMidiLearn().setShortcut (live.p.getMidiLearn().commandName (0), 'Q');
        live.p.getMidiInput().noteCommand[60].store (0);
        live.p.getState().writeMapping();
        live.p.getStateInformation (state);
    }
    const auto folder = PresetLibrary::folder();
    const auto learnFile = folder.getChildFile ("MidiLearn.xml"), keysFile = folder.getChildFile ("Shortcuts.xml");
    learnFile.deleteFile();
    keysFile.deleteFile();

    const auto instance = OfflineRenderer::makeInstance();
    auto& offline = *instance;
    offline.setStateInformation (state.getData(), (int) state.getSize());
    offline.messageThreadWork();
    EXPECT_TRUE (offline.getLinks().instanceLinkOn()) << "the stored switch is read";
    EXPECT_EQ (offline.getLinks().patternLink(), nullptr);
    EXPECT_FALSE (offline.getLinks().setInstanceLink (true));
    EXPECT_FALSE (learnFile.exists());
    EXPECT_FALSE (keysFile.exists());
    EXPECT_FALSE (offline.isTimerRunning());

    // The same state in a live instance does write them: the test sees what it guards against.
    const auto again = std::make_unique<TarvoAudioProcessor>();
    again->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_TRUE (learnFile.exists() || keysFile.exists());
}

TEST (OfflineExportIsolation, ACancelledExportLeavesNoFile)
{
    ExportRig rig;
    rig.pattern (64, 0); // 64 steps at 1/4X: a 32 s loop, far longer than the test waits
    ExportJob job (rig.live.p, OfflineRenderer::Kind::pattern, rig.folder, { 48000.0, 128, 30.0 });
    while (job.progress() <= 0.0f && ! job.finished())
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    job.cancel();
    ASSERT_TRUE (job.waitUntilFinished (10000));
    EXPECT_FALSE (job.result().ok);
    EXPECT_EQ (job.result().message, "export cancelled");
    EXPECT_EQ (rig.files().size(), 0) << "neither the file nor its temporary sibling stays";
}

TEST (OfflineExportIsolation, AJobRendersOffTheCallingThreadAndReportsItsProgress)
{
    ExportRig rig;
    rig.pattern (16, 2, { 0 });
    ExportJob job (rig.live.p, OfflineRenderer::Kind::pattern, rig.folder, OfflineRenderer::patternSettings());
    float last = 0.0f;
    bool rising = true;
    while (! job.finished())
    {
        const float now = job.progress();
        rising = rising && now >= last && now <= 1.0f;
        last = now;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    EXPECT_TRUE (rising);
    EXPECT_EQ (job.progress(), 1.0f);
    EXPECT_TRUE (job.result().ok) << job.result().message;
    EXPECT_TRUE (job.result().file.existsAsFile());

    // A refused song finishes at once, without a thread.
    ExportJob refused (rig.live.p, OfflineRenderer::Kind::song, rig.folder, OfflineRenderer::songSettings());
    EXPECT_TRUE (refused.finished());
    EXPECT_EQ (refused.result().message, "SONG IS EMPTY");
}

TEST (OfflineExportIsolation, TheBlockingExportWorksFromABackgroundThread)
{
    ExportRig rig;
    rig.pattern (16, 2, { 0 });
    OfflineRenderer::Result r;
    std::thread worker ([&] { r = rig.exportPattern(); });
    worker.join();
    ASSERT_TRUE (r.ok) << r.message;
    EXPECT_TRUE (r.file.existsAsFile());
}

TEST (OfflineExportIsolation, TheRenderAllocatesNothingPerBlock)
{
    // A loop four times as long costs no more allocations (a block is 128 frames).
    const auto allocationsFor = [] (int speed) {
        ExportRig rig;
        rig.pattern (16, speed, { 0 });
        rig.exportPattern (0.1); // warms the process-wide caches
        const ScopedAllocationCounter counter;
        const auto r = rig.exportPattern (0.1);
        EXPECT_TRUE (r.ok);
        return counter.counts().allocations;
    };
    const long shortLoop = allocationsFor (2), longLoop = allocationsFor (1);
    EXPECT_LT (std::abs (longLoop - shortLoop), 200) << shortLoop << " then " << longLoop;
}
