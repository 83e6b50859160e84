#pragma once

#include "project/ExportJob.h"
#include "project/OfflineRenderer.h"
#include "ui/project/ProjectTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

class TarvoAudioProcessor;

namespace tarvo::ui::project
{
// An export of the pattern or the song for a page of the project window,
// rendered off the message thread: the page starts it, polls it from its tick
// and draws it as a progress bar with a CANCEL button. Deleting it (with the
// window, so with the editor) cancels a running export, which leaves no file.
// Message thread.
class PageExport
{
public:
    using Result = OfflineRenderer::Result;
    using Rect = juce::Rectangle<int>;

    static constexpr const char* kCancelLabel = "CANCEL";
    static constexpr int kCancelWidth = 110;

    PageExport (TarvoAudioProcessor& processor, OfflineRenderer::Kind kind, OfflineRenderer::Settings settings);
    ~PageExport();

    // Starts an export into `folder`; false (and nothing started) while one runs.
    bool start (const juce::File& folder);
    bool running() const noexcept { return job != nullptr; }
    // 0..1 while running.
    float progress() const noexcept;
    void cancel() noexcept;
    // Blocks until a running export has ended (true at once when none runs); false when `timeoutMs` passed first.
    bool waitUntilFinished (int timeoutMs);
    // The result, once, when the export has ended (a refusal or a cancel included).
    std::optional<Result> poll();

    // The bar and its CANCEL button in `area`; nothing while no export runs.
    void paint (juce::Graphics& g, const Theme& theme, Rect area) const;
    // A press: cancels and returns true when it hits CANCEL of a running export.
    bool click (juce::Point<int> point, Rect area);
    static Rect cancelZone (Rect area);

private:
    TarvoAudioProcessor& processor;
    const OfflineRenderer::Kind kind;
    const OfflineRenderer::Settings settings;
    std::unique_ptr<ExportJob> job;
};

// 20 log10(peak) with one decimal, at least -100.0 (also for a peak of 0 or less).
juce::String peakDecibels (float peak);
// "  CLIPPED (n samples)" when samples clipped, else empty.
juce::String clippedSuffix (int clipped);
// What a written export says, most important first so that a short status line
// cuts only the folder: "EXPORTED: " + the length + "  peak " + the peak in dB +
// " dB  " + the file's name + the warnings + "  IN " + the folder ("~" for home).
juce::String exportedText (const juce::String& length, float peak, const juce::File& file, const juce::String& warnings);
} // namespace tarvo::ui::project
