// The section of a page of 16 steps in its press menu: pages of the selected
// track or of all tracks, adding and removing pages, the scale window.
#include "ui/editor/PageMenu.h"

#include "ui/editor/SubMenu.h"

namespace tarvo::ui::panel
{
namespace
{
// An item id is a base plus a page number from 1 to 4, so 403 means three pages and 423 means "add
// page 3". The bases themselves are not items.
constexpr int kPagesBase = 400, kAllPagesBase = 410, kAddPageBase = 420;
constexpr int kRemoveLastPage = 430, kScaleSetup = 442;
constexpr int kMaxPages = 4;
constexpr int kStepsPerPage = 16;
constexpr int kLongestToGrow = 48; // a longer track has no page left to add

// Rounds up to whole pages after limiting the length to 1..64: 16 steps make 1 page, 17 make 2,
// and a length of 0 still counts as 1.
int pagesOf (int length) { return (juce::jlimit (1, 64, length) + kStepsPerPage - 1) / kStepsPerPage; }

juce::String pagesText (int n) { return juce::String (n) + (n == 1 ? " page" : " pages"); }
} // namespace

PageMenu::PageMenu (PatternBank& bank, LiveRequests& liveRequests, PatternEditing& patternEditing,
                    WindowState& windowState, PanelView& panelView, juce::LookAndFeel& menuLook)
    : patterns (bank), live (liveRequests), editing (patternEditing), windows (windowState), view (panelView), look (menuLook)
{
}

bool PageMenu::isPageItem (int result)
{
    return result == kScaleSetup || result == kRemoveLastPage || (result > kPagesBase && result <= kPagesBase + kMaxPages)
           || (result > kAllPagesBase && result <= kAllPagesBase + kMaxPages)
           || (result > kAddPageBase && result <= kAddPageBase + kMaxPages);
}

void PageMenu::add (juce::PopupMenu& menu)
{
    // Held while the menu is built, so the lengths read below belong to one state of the pattern.
    const std::lock_guard<std::recursive_mutex> hold (patterns.editLock());
    const auto& tracks = patterns.current().tracks;
    const int length = juce::jlimit (1, 64, tracks[(size_t) juce::jlimit (0, 15, live.selectedTrack.load())].length);
    const int selected = pagesOf (length);
    const int first = pagesOf (tracks[0].length);
    // Page counts are compared, not lengths: tracks of 20 and 30 steps both have 2 pages and count
    // as equal. If the tracks differ, all becomes 0, which matches no item, and nothing is ticked
    // under ALL TRACKS.
    const bool same = std::all_of (std::begin (tracks), std::end (tracks),
                                   [first] (const seq::Track& t) { return pagesOf (t.length) == first; });
    const int all = same ? first : 0;

    auto pages = subMenuWithLook (&look);
    for (int n = 1; n <= kMaxPages; ++n)
        pages.addItem (kPagesBase + n, pagesText (n) + " (" + juce::String (kStepsPerPage * n) + " steps)", true, n == selected);
    pages.addSeparator();
    pages.addSectionHeader ("ALL TRACKS");
    for (int n = 1; n <= kMaxPages; ++n)
        pages.addItem (kAllPagesBase + n, pagesText (n), true, n == all);

    // While the pads pick patterns the items stay visible but greyed out.
    const bool enabled = ! patterns.padsPickPattern.load();
    menu.addItem (kScaleSetup, "Scale setup...", enabled);
    menu.addSubMenu ("Pages: " + juce::String (selected), pages, enabled);
    // A track of 20 steps has 2 pages, so it is offered pages 3 and 4.
    if (length <= kLongestToGrow)
        for (int k = selected + 1; k <= kMaxPages; ++k)
            menu.addItem (kAddPageBase + k, "Add page " + juce::String (k), enabled);
    // A track of 16 steps or fewer has a single page, which cannot be removed.
    if (length > kStepsPerPage)
        menu.addItem (kRemoveLastPage, "Remove last page", enabled);
    menu.addSeparator();
}

// Expects an id that isPageItem() accepts; the last branch takes whatever the others leave.
void PageMenu::apply (int result)
{
    if (patterns.padsPickPattern.load())
        return; // a stale menu: the pads pick patterns now
    if (result == kScaleSetup)
    {
        // backToSteps closes the LCD's windows, so it has to run before the scale window is
        // opened.
        backToSteps();
        windows.setScaleOpen (true);
        return view.repaintAll();
    }
    juce::String text;
    // The order of the tests matters, because a higher id also passes the lower comparisons. 430
    // has to be caught before the test against 420, and the bases are tried from the top down.
    if (result == kRemoveLastPage)
        text = editing.removeLastPage();
    else if (result > kAddPageBase)
        text = editing.pageByLed (result - kAddPageBase - 1);
    else if (result > kAllPagesBase)
        text = editing.setPages (-1, result - kAllPagesBase);
    else
        text = editing.setPages (live.selectedTrack.load(), result - kPagesBase);
    view.showMessage (text, 45);
    view.repaintAll();
}
} // namespace tarvo::ui::panel
