/*
 * Puts the chosen files through korvel::importPresets one at a time, on a thread that the
 * constructor starts, and adds each result to one outcome. While it runs, other threads reach it
 * through control and current. The outcome and the failure count are plain fields, final only once
 * done is set.
 */
#include "project/ImportJob.h"

namespace tarvo
{
namespace
{
constexpr int kStopMs = 10000;
} // namespace

ImportJob::ImportJob (const juce::Array<juce::File>& files, const juce::File& presets, const juce::File& samples,
                      const korvel::ImportLimits& l)
    : juce::Thread ("TARVO import"), chosen (files), presetFolder (presets), sampleFolder (samples), limits (l)
{
    startThread();
}

ImportJob::~ImportJob()
{
    cancel();
    stopThread (kStopMs);
}

float ImportJob::progress() const noexcept
{
    if (chosen.isEmpty())
        return 1.0f;
    // Halfway through the second of 4 files: (1 + 0.5) / 4 = 0.375.
    return juce::jmin (1.0f, ((float) current.load() + control.fraction.load()) / (float) chosen.size());
}

bool ImportJob::waitUntilFinished (int timeoutMs)
{
    return finishedEvent.wait (timeoutMs);
}

void ImportJob::run()
{
    for (int i = 0; i < chosen.size() && ! outcome.cancelled; ++i)
    {
        if (control.cancel.load())
        {
            outcome.cancelled = true;
            break;
        }
        // The fraction is reset before the index moves on, so progress() does not add the last
        // file's fraction to the new index.
        control.fraction.store (0.0f);
        current.store (i);
        const auto one = korvel::importPresets (chosen[i], presetFolder, sampleFolder, limits, control);
        failed += one.error.isNotEmpty() ? 1 : 0;
        outcome.add (one);
        if (outcome.stopped)
        {
            for (int rest = i + 1; rest < chosen.size(); ++rest)
                outcome.notTried += korvel::entriesToImport (chosen[rest], sampleFolder, limits);
            break;
        }
    }
    current.store (chosen.size());
    control.fraction.store (0.0f);
    done.store (true);
    finishedEvent.signal();
}
} // namespace tarvo
