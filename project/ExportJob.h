#pragma once

#include "project/OfflineRenderer.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace tarvo
{
// One export on its own thread, so that a user interface shows its progress and
// stays responsive. Made and deleted on the message thread: it takes the live
// state and builds the private instance at once, renders on its thread, and
// deletes the instance with itself (the instance's timers are the message
// thread's). Deleting a running job cancels it; a cancelled export leaves no file.
class ExportJob : private juce::Thread
{
public:
    ExportJob (TarvoAudioProcessor& live, OfflineRenderer::Kind kind, const juce::File& folder,
               OfflineRenderer::Settings settings);
    ~ExportJob() override;

    // Any thread.
    float progress() const noexcept { return control.fraction.load(); }
    void cancel() noexcept { control.cancel.store (true); }
    bool finished() const noexcept { return done.load(); }
    // Blocks until the job has finished; false when `timeoutMs` (-1: no limit) passed first.
    bool waitUntilFinished (int timeoutMs = -1);
    // Once finished.
    const OfflineRenderer::Result& result() const noexcept { return outcome; }

private:
    void run() override;

    const OfflineRenderer::Request request;
    std::unique_ptr<TarvoAudioProcessor> instance;
    OfflineRenderer::Progress control;
    OfflineRenderer::Result outcome;
    std::atomic<bool> done { false };
    juce::WaitableEvent finishedEvent { true };
};
} // namespace tarvo
