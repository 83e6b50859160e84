/*
 * The constructor takes the request and builds the private instance, then the job's thread renders
 * with it. The outcome is written before done is set, so a caller that has seen finished() can
 * read result() without a lock.
 */
#include "project/ExportJob.h"

#include "project/PluginProcessor.h"

namespace tarvo
{
namespace
{
constexpr int kStopMs = 10000;
} // namespace

ExportJob::ExportJob (TarvoAudioProcessor& live, OfflineRenderer::Kind kind, const juce::File& folder,
                      OfflineRenderer::Settings settings)
    : juce::Thread ("TARVO export"), request (OfflineRenderer::take (live, kind, folder, settings))
{
    // No thread starts for a refused request: the job is finished at once.
    if (request.refused)
    {
        outcome = request.refusal;
        done.store (true);
        finishedEvent.signal();
        return;
    }
    instance = OfflineRenderer::makeInstance();
    startThread();
}

ExportJob::~ExportJob()
{
    cancel();
    stopThread (kStopMs);
    instance.reset();
}

bool ExportJob::waitUntilFinished (int timeoutMs)
{
    return finishedEvent.wait (timeoutMs);
}

void ExportJob::run()
{
    outcome = OfflineRenderer::render (*instance, request, control);
    done.store (true);
    finishedEvent.signal();
}
} // namespace tarvo
