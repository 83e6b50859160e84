/*
 * Carries an import from start() through tick(), which swaps the finished job for its outcome, to
 * takeOutcome().
 */
#include "project/PresetImports.h"

#include "project/PresetLibrary.h"

namespace tarvo
{
bool PresetImports::start (const juce::Array<juce::File>& chosen)
{
    if (job != nullptr)
        return false;
    unseen.reset();
    cancelAsked = false;
    job = PresetLibrary::startImport (chosen);
    return true;
}

void PresetImports::cancel()
{
    if (job == nullptr)
        return;
    job->cancel();
    cancelAsked = true;
}

bool PresetImports::tick()
{
    if (job == nullptr)
        return false;
    if (! job->finished())
        return true;
    unseen = Outcome { job->result(), job->failedFiles() };
    job.reset();
    return false;
}

std::optional<PresetImports::Outcome> PresetImports::takeOutcome()
{
    auto taken = std::move (unseen);
    // A moved-from optional still holds a value, so without this reset a second call would return
    // an emptied outcome.
    unseen.reset();
    return taken;
}
} // namespace tarvo
