/*
 * Runs one export job at a time, draws its progress and words the result for the status line.
 * start() creates the job, poll() hands over its result and drops it, and a null job is what the
 * other methods take to mean that nothing runs. A cancelled job therefore stays until poll()
 * collects it.
 */
#include "ui/project/PageExport.h"

#include "project/PluginProcessor.h"
#include "project/SamplePaths.h"
#include "ui/project/PageText.h"

#include <cmath>

namespace tarvo::ui::project
{
PageExport::PageExport (TarvoAudioProcessor& p, OfflineRenderer::Kind k, OfflineRenderer::Settings s)
    : processor (p), kind (k), settings (s)
{
}

PageExport::~PageExport() = default;

bool PageExport::start (const juce::File& folder)
{
    if (job != nullptr)
        return false;
    job = std::make_unique<ExportJob> (processor, kind, folder, settings);
    return true;
}

float PageExport::progress() const noexcept { return job != nullptr ? job->progress() : 0.0f; }

void PageExport::cancel() noexcept
{
    if (job != nullptr)
        job->cancel();
}

bool PageExport::waitUntilFinished (int timeoutMs) { return job == nullptr || job->waitUntilFinished (timeoutMs); }

std::optional<PageExport::Result> PageExport::poll()
{
    if (job == nullptr || ! job->finished())
        return std::nullopt;
    // The job is waited for before its result is read and the object destroyed; the reset then
    // lets start() work again and makes a second poll() return nothing.
    job->waitUntilFinished();
    auto result = job->result();
    job.reset();
    return result;
}

PageExport::Rect PageExport::cancelZone (Rect area)
{
    // area is a copy, so the caller's rectangle is untouched. An area 300 wide gives its right 110
    // pixels; one 80 wide becomes all button.
    return area.removeFromRight (std::min (kCancelWidth, area.getWidth()));
}

void PageExport::paint (juce::Graphics& g, const Theme& theme, Rect area) const
{
    if (job == nullptr)
        return;
    const auto cancelBox = cancelZone (area);
    // In an area 300 wide, 110 for CANCEL and a gap of 8 leave a bar of 182, whose fill grows to
    // 174 and is 87 at one half. The min here and the max below keep the widths from going
    // negative in a narrow area.
    auto bar = area.withTrimmedRight (cancelBox.getWidth() + std::min (8, area.getWidth() - cancelBox.getWidth()));
    const float fraction = juce::jlimit (0.0f, 1.0f, progress());
    g.setColour (theme.ink);
    g.drawRect (bar, 2);
    g.fillRect (bar.reduced (4).withWidth (juce::roundToInt ((float) std::max (0, bar.getWidth() - 8) * fraction)));
    drawBoxedText (g, "EXPORTING  " + juce::String (juce::roundToInt (fraction * 100.0f)) + " %", bar.reduced (10, 0),
                   projectFont (16.0f, true), theme.dim, juce::Justification::centredRight);
    drawOutlinedBox (g, theme, cancelBox, kCancelLabel, 16.0f);
}

bool PageExport::click (juce::Point<int> point, Rect area)
{
    if (job == nullptr || ! cancelZone (area).contains (point))
        return false;
    cancel();
    return true;
}

juce::String peakDecibels (float peak)
{
    // log10 of 0 is minus infinity, so silence takes the floor directly; a peak of 0.5 reads -6.0.
    const double db = peak > 0.0f ? std::max (-100.0, 20.0 * std::log10 ((double) peak)) : -100.0;
    return juce::String (db, 1);
}

juce::String clippedSuffix (int clipped)
{
    return clipped > 0 ? "  CLIPPED (" + juce::String (clipped) + " samples)" : juce::String();
}

juce::String exportedText (const juce::String& length, float peak, const juce::File& file, const juce::String& warnings)
{
    const auto folder = file.getParentDirectory();
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto inside = pathInsideFolder (folder, home);
    const auto where = inside.isNotEmpty() ? "~/" + inside : folder.getFullPathName();
    return "EXPORTED: " + length + "  peak " + peakDecibels (peak) + " dB  " + file.getFileName() + warnings + "  IN " + where;
}
} // namespace tarvo::ui::project
