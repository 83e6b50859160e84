#pragma once

#include "project/ImportJob.h"

#include <memory>
#include <optional>

namespace tarvo
{
// The instance's preset import: one import job at a time, and the outcome of the last
// one until a user interface has taken it. The import belongs to the instance, not to
// a window: it runs on while no editor is open, and the next editor shows its progress
// or its outcome. Deleting it cancels a running job and waits for its thread.
// Message thread.
class PresetImports
{
public:
    // What an import came to.
    struct Outcome
    {
        korvel::ImportResult result;
        int failedFiles = 0; // chosen files that gave an error
    };

    // Imports the chosen files into the preset library's folders on a job's own
    // thread; false, and nothing started, while an import runs.
    bool start (const juce::Array<juce::File>& chosen);
    bool running() const noexcept { return job != nullptr; }
    // The running import's progress (0..1).
    float progress() const noexcept { return job != nullptr ? job->progress() : 1.0f; }
    // Asks the running import to stop; it runs until it has stopped.
    void cancel();
    bool cancelling() const noexcept { return job != nullptr && cancelAsked; }

    // The processor's tick and the user interface's: once the job has finished, keeps
    // its outcome and lets the job go. True while an import runs.
    bool tick();
    // The outcome of the last import, once: whoever shows it takes it.
    std::optional<Outcome> takeOutcome();

    // The running job, else null.
    ImportJob* runningJob() noexcept { return job.get(); }

private:
    std::unique_ptr<ImportJob> job;
    bool cancelAsked = false;
    std::optional<Outcome> unseen;
};
} // namespace tarvo
