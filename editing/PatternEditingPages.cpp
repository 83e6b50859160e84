// Pages of 16 steps: set, add, remove, and the page shown by the step keys.
#include "editing/PatternEditing.h"

#include "editing/StepEdits.h"

#include <algorithm>

namespace tarvo
{
namespace
{
juce::String counted (int n, const char* one, const char* many)
{
    return juce::String (n) + (n == 1 ? one : many);
}

// Builds for example "TRACK 1: 2 PAGES (32 STEPS) -- 3 STEPS KEPT, NOT PLAYED"; the part from the
// dashes on appears only when kept is above 0.
juce::String pagesText (const juce::String& who, int pages, int kept)
{
    auto text = who + ": " + counted (pages, " PAGE", " PAGES") + " (" + juce::String (pages * edit::kStepsPerPage) + " STEPS)";
    if (kept > 0)
        text << " -- " << counted (kept, " STEP KEPT", " STEPS KEPT") << ", NOT PLAYED";
    return text;
}
} // namespace

juce::String PatternEditing::setPages (int track, int pages)
{
    if (track < -1 || track >= seq::kTracks || pages < 1 || pages > edit::kPages)
        return {};
    Edit e (*this, Fold::first);
    const int length = pages * edit::kStepsPerPage;
    const int first = track < 0 ? 0 : track;
    const int last = track < 0 ? seq::kTracks - 1 : track;
    int kept = 0;
    for (int t = first; t <= last; ++t)
    {
        // Shortening only moves the length; trigs from the new end on stay stored and are counted
        // for the message.
        kept += edit::trigsFrom (e.track (t), length);
        e.track (t).length = length;
    }
    e.publish (Store::patterns);
    return pagesText (track < 0 ? juce::String ("ALL TRACKS") : trackLabel (track), pages, kept);
}

juce::String PatternEditing::addPagesUpTo (int page)
{
    page = std::clamp (page, 0, edit::kPages - 1);
    Edit e (*this, Fold::first);
    // Read before the tracks grow, as the message needs the old count: from 1 page, page index 3
    // gives "+PAGES 2-4" and index 1 gives "+PAGE 2/2".
    const int pagesBefore = selectedPages();
    for (auto& t : e.pattern().tracks)
        edit::extendToPages (t, page + 1);
    e.publish (Store::patterns);
    if (page > pagesBefore)
        return "+PAGES " + juce::String (pagesBefore + 1) + "-" + juce::String (page + 1);
    return "+PAGE " + juce::String (page + 1) + "/" + juce::String (page + 1);
}

juce::String PatternEditing::removeLastPage()
{
    Edit e (*this, Fold::first);
    const int pages = selectedPages();
    if (pages <= 1)
        return "1 PAGE -- NOTHING REMOVED";
    const int left = pages - 1;
    const int length = left * edit::kStepsPerPage;
    // The limit comes from the selected track but applies to every track. With 4 pages there it is
    // 48 steps: a track of 64 drops to 48, one of 20 keeps 20.
    for (auto& t : e.pattern().tracks)
        t.length = std::min (t.length, length);
    // Without this the step keys could go on showing the page just removed.
    panel.stepPage.exchange (std::clamp (panel.stepPage.load(), 0, left - 1));
    e.publish (Store::patterns);
    return "-PAGE " + juce::String (pages) + " " + juce::String (left) + "/" + juce::String (left);
}

juce::String PatternEditing::pageByLed (int page)
{
    if (page < 0 || page >= edit::kPages)
        return {};
    // Held over both the count and the growth, so they work on the same pattern. addPagesUpTo
    // locks again in its own Edit, which works because the mutex is recursive.
    const std::lock_guard<std::recursive_mutex> hold (bank.editLock());
    bank.reconcilePending();
    const int pages = selectedPages();
    const auto text = page >= pages ? addPagesUpTo (page)
                                    : "PAGE " + juce::String (page + 1) + "/" + juce::String (pages);
    panel.stepPage.exchange (page);
    return text;
}
} // namespace tarvo
