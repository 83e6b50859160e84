// The instance's preset import: one at a time, its outcome kept until it is taken once,
// the processor's tick kept busy while it runs, and the processor's end cancelling it.
#include "project/PluginProcessor.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

#include <thread>

using tarvo::test::home;
using tarvo::test::writePresetPack;
using tarvo::test::writeText;

namespace
{
juce::File presetFolder() { return tarvo::PresetLibrary::folder(); }

int presetsWritten() { return presetFolder().findChildFiles (juce::File::findFiles, false, "*.xml").size(); }

// Waits for the job to be writing, so that what follows lands while it runs.
void waitUntilWriting (tarvo::ImportJob& job)
{
    while (! job.finished() && job.progress() <= 0.0f)
        std::this_thread::yield();
}
} // namespace

TEST (PresetImports, TheOutcomeOfAnImportIsKeptUntilItIsTakenOnce)
{
    presetFolder().deleteRecursively();
    tarvo::PresetImports imports;
    EXPECT_FALSE (imports.tick());
    EXPECT_FALSE (imports.takeOutcome().has_value()) << "no import yet";

    const auto pack = writePresetPack (home().getChildFile ("forty.zip"), 40, false);
    const auto notes = writeText (home().getChildFile ("notes.txt"), "not a pack");
    ASSERT_TRUE (imports.start ({ pack, notes }));
    auto* job = imports.runningJob();
    ASSERT_NE (job, nullptr);
    ASSERT_TRUE (job->waitUntilFinished (60000));
    EXPECT_TRUE (imports.running()) << "until a tick has seen its end";
    EXPECT_FALSE (imports.takeOutcome().has_value());

    EXPECT_FALSE (imports.tick());
    EXPECT_FALSE (imports.running());
    EXPECT_EQ (imports.runningJob(), nullptr);
    const auto outcome = imports.takeOutcome();
    ASSERT_TRUE (outcome.has_value());
    EXPECT_EQ (outcome->result.presets, 40);
    EXPECT_EQ (outcome->failedFiles, 1);
    EXPECT_EQ (outcome->result.error, "not a preset pack: notes.txt");
    EXPECT_FALSE (outcome->result.cancelled);
    EXPECT_EQ (presetsWritten(), 40);
    EXPECT_FALSE (imports.takeOutcome().has_value()) << "taken once";
}

TEST (PresetImports, OneImportRunsAtATimeAndACancelStaysAskedUntilItStops)
{
    presetFolder().deleteRecursively();
    tarvo::PresetImports imports;
    const auto big = writePresetPack (home().getChildFile ("big.zip"), 40, true);
    ASSERT_TRUE (imports.start ({ big }));
    auto* job = imports.runningJob();
    ASSERT_NE (job, nullptr);
    EXPECT_FALSE (imports.start ({ big })) << "one at a time";
    EXPECT_EQ (imports.runningJob(), job);
    EXPECT_FALSE (imports.cancelling());

    imports.cancel();
    EXPECT_TRUE (imports.cancelling());
    ASSERT_TRUE (job->waitUntilFinished (60000));
    EXPECT_TRUE (imports.cancelling()) << "until a tick has seen the job stop";
    EXPECT_FALSE (imports.tick());
    EXPECT_FALSE (imports.cancelling());
    const auto outcome = imports.takeOutcome();
    ASSERT_TRUE (outcome.has_value());
    EXPECT_TRUE (outcome->result.cancelled);
    EXPECT_EQ (presetsWritten(), 0) << "cancelled within the sample before the presets";
}

// Without an editor the processor's tick sees the import's end: it ticks at the busy
// rate while the import runs, and destroying the processor cancels the import.
TEST (PresetImports, TheProcessorTicksBusyWhileItImportsAndItsEndCancelsTheImport)
{
    presetFolder().deleteRecursively();
    auto owner = std::make_unique<TarvoAudioProcessor>();
    auto& p = *owner;
    const auto settle = [&p] {
        for (int i = 0; i < 4; ++i)
            p.tick();
        return p.getTimerInterval();
    };
    ASSERT_EQ (settle(), tarvo::TickCadence::kIdleMs) << "an idle instance";

    const auto first = writePresetPack (home().getChildFile ("first.zip"), 40, true);
    ASSERT_TRUE (p.getImports().start ({ first }));
    waitUntilWriting (*p.getImports().runningJob());
    p.tick();
    // A loaded machine may finish the import before the tick: the tick then lets the job go.
    if (auto* job = p.getImports().runningJob())
    {
        EXPECT_EQ (p.getTimerInterval(), tarvo::TickCadence::kBusyMs) << "an import is work pending";
        ASSERT_TRUE (job->waitUntilFinished (60000));
    }
    EXPECT_EQ (settle(), tarvo::TickCadence::kIdleMs);
    EXPECT_FALSE (p.getImports().running()) << "the tick let the finished job go";
    const auto outcome = p.getImports().takeOutcome();
    ASSERT_TRUE (outcome.has_value()) << "kept for the next editor";
    EXPECT_EQ (outcome->result.presets, 40);

    presetFolder().deleteRecursively();
    ASSERT_TRUE (p.getImports().start ({ writePresetPack (home().getChildFile ("big.zip"), 40, true) }));
    waitUntilWriting (*p.getImports().runningJob());
    owner.reset();
    EXPECT_EQ (presetsWritten(), 0) << "cancelled and waited for";
    EXPECT_FALSE (tarvo::PresetLibrary::sampleFolder().getChildFile ("big.wav").exists()) << "nothing half written";
}
