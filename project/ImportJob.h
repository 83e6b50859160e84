#pragma once

#include "project/PackImport.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace tarvo
{
// Imports chosen presets and preset packs on its own thread, one file after the other,
// so that a user interface shows the progress and stays responsive. Made and deleted on
// the message thread; deleting a running job cancels it. A cancel stops within the file
// being written, which leaves nothing: the files written before it stay, each whole. A
// full disk stops it too: the entries of the files after are counted as not tried.
class ImportJob : private juce::Thread
{
public:
    ImportJob (const juce::Array<juce::File>& chosen, const juce::File& presetFolder, const juce::File& sampleFolder,
               const korvel::ImportLimits& limits = {});
    ~ImportJob() override;

    // Any thread.
    float progress() const noexcept;
    void cancel() noexcept { control.cancel.store (true); }
    bool finished() const noexcept { return done.load(); }
    // Blocks until the job has finished; false when `timeoutMs` (-1: no limit) passed first.
    bool waitUntilFinished (int timeoutMs = -1);
    // Once finished: the counts of all the files imported, the first failure, the last error.
    const korvel::ImportResult& result() const noexcept { return outcome; }
    // Once finished: how many of the chosen files gave an error.
    int failedFiles() const noexcept { return failed; }

private:
    void run() override;

    const juce::Array<juce::File> chosen;
    const juce::File presetFolder, sampleFolder;
    const korvel::ImportLimits limits;
    korvel::ImportProgress control;
    std::atomic<int> current { 0 }; // the file being imported
    korvel::ImportResult outcome;
    int failed = 0;
    std::atomic<bool> done { false };
    juce::WaitableEvent finishedEvent { true };
};
} // namespace tarvo
