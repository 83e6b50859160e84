// The patch browser's sources and list: what the list shows, its selection,
// its place and colours, and the browser's own drawing.
#include "ui/project/PatchBrowser.h"

#include "ui/project/ChildLooks.h"

#include "ui/project/ProjectWindow.h"

#include <array>
#include <utility>

namespace tarvo::ui::project
{
namespace
{
// The id of a source's button, its name in the header and its status text; the table has one row
// per source.
struct SourceRow
{
    const char* button;
    const char* name;
    const char* message; // shown when chosen; none for the presets (their count)
};

// By source.
constexpr std::array<SourceRow, 3> kSources { { { "srcMes", "MY SOUNDS", "SOUNDS: MY SOUNDS" },
                                                { "srcPres", "PRESETS", nullptr },
                                                { "srcUsine", "FACTORY", "SOUNDS: FACTORY -- ONE PER MACHINE" } } };

// The source's numeric value is the index, so the table must keep the enum's order: the
// constructor pairs rows 0, 1 and 2 with mine, preset and factory.
const SourceRow& rowOf (SoundEntry::Source s) { return kSources[(size_t) s]; }
} // namespace

// A button's action, marked with the browser that set it.
struct PatchBrowser::Action
{
    // Only compared, never followed: by it the destructor finds the actions this browser set.
    const PatchBrowser* owner;
    std::function<void()> run;
    void operator()() const { run(); }
};

// The model holds a reference to shown, so rebuild refills that same vector and painting reads the
// new rows. The theme is fetched through a function, so a theme change needs no new model.
PatchBrowser::PatchBrowser (ProjectWindow& w)
    : window (w),
      audition (w.getProcessor().getAudition()),
      model (shown, [&w]() -> const Theme& { return w.theme(); })
{
    // While the browser lives, failures go to this window's status line; the earlier hook is kept
    // so the destructor can hand it back.
    instanceReport = std::exchange (audition.report, [this] (const juce::String& failure) { window.say (failure); });
    model.setRowActions ([this] (int r) { rowSelected (r); }, [this] (int r) { rowClicked (r); },
                         [this] (int r) { rowDoubleClicked (r); });

    list.setName ("sounds");
    list.setModel (&model);
    setUpList (list);
    window.addChildComponent (list);
    themeChanged (window.theme());

    const std::pair<const char*, std::function<void()>> actions[] {
        { "patchUp", [this] { up(); } },
        { "patchDown", [this] { down(); } },
        { "saveSound", [this] { savePatch(); } },
        { "playSon", [this] { play(); } },
        { "loadSound", [this] { loadPatch(); } },
        { kSources[0].button, [this] { chooseSource (Source::mine); } },
        { kSources[1].button, [this] { chooseSource (Source::preset); } },
        { kSources[2].button, [this] { chooseSource (Source::factory); } },
        { "srcTri", [this] { toggleOrder(); } },
    };
    // An id for which the window has no button is skipped.
    for (const auto& [id, run] : actions)
        if (auto* b = window.button (id))
            b->action = Action { this, run };
}

PatchBrowser::~PatchBrowser()
{
    putBack();
    // The hook being replaced captures this, so it must not outlive the browser.
    audition.report = std::move (instanceReport);
    // Every action here captures the browser too. The owner test clears just its own and leaves
    // one that something else has put on a button since.
    for (const auto& b : window.buttons().all())
        if (auto* a = b.action.target<Action>(); a != nullptr && a->owner == this)
            window.button (b.id)->action = nullptr;
    window.removeChildComponent (&list);
}

void PatchBrowser::opened()
{
    // rebuild gathers the presets again when this flag is false and the factory sounds when their
    // list is empty, so both are reset here.
    presetsRead = false;
    factory.clear();
    mine = window.getProcessor().getSoundLists().mySounds();
    source = mine.empty() ? Source::preset : Source::mine;
    rebuild();
    // No preset sounds and none on their way: the factory takes over. While reads are pending, the
    // empty preset list stays and poll fills it.
    if (source == Source::preset && shown.empty() && ! presetsPending)
    {
        source = Source::factory;
        rebuild();
    }
    if (source == Source::preset)
        window.say (presetsMessage());
}

void PatchBrowser::foldersRescanned (bool presetsChanged)
{
    // Only marks the presets as stale; they are gathered by the next rebuild that shows them.
    if (presetsChanged)
        presetsRead = false;
    mine = window.getProcessor().getSoundLists().mySounds();
    rebuild();
}

void PatchBrowser::poll()
{
    // A count that differs from the one taken at the last gathering, say 5 against 3, means more
    // reads have come in.
    if (! presetsPending || window.getProcessor().getSoundLists().presetArrivals() == presetArrivals)
        return;
    presetsRead = false;
    // With another source on show the cleared flag is enough: switching to the presets gathers
    // them.
    if (source == Source::preset)
        rebuild();
}

void PatchBrowser::rebuild()
{
    // This points into shown, which the switch overwrites. Name and file are copied for the search
    // below, where the pointer serves only as a null test.
    const auto* before = selectedEntry();
    const auto name = before != nullptr ? before->name : juce::String();
    const auto file = before != nullptr ? before->file : juce::File();
    const auto rowsBefore = rowNames();
    const int rowBefore = list.getSelectedRow();
    const auto& lists = window.getProcessor().getSoundLists();
    switch (source)
    {
        case Source::mine:
            shown = mine;
            break;
        case Source::preset:
            if (! presetsRead)
            {
                skippedPresets.clear();
                // Taken before the sounds are gathered: a read that lands in between then makes
                // poll gather once more instead of being missed.
                presetArrivals = lists.presetArrivals();
                fromPresets = lists.presetSoundsSoFar (&skippedPresets, presetsPending);
                presetsRead = true;
            }
            // Sorting works on this copy, so fromPresets keeps its own order and switching back
            // needs no new gathering.
            shown = fromPresets;
            if (byMachine)
                SoundLists::sortByMachine (shown);
            break;
        case Source::factory:
            // Gathered when first needed and kept until opened clears it.
            if (factory.empty())
                factory = lists.factorySounds();
            shown = factory;
            break;
    }
    // Selecting a row below calls rowSelected; this flag keeps a refill from auditioning the
    // patch.
    const juce::ScopedValueSetter<bool> quiet (updating, true);
    list.updateContent();
    // Name and file must both match; of several matching rows the first is taken.
    const auto same = std::find_if (shown.begin(), shown.end(),
                                    [&] (const SoundEntry& e) { return before != nullptr && e.name == name && e.file == file; });
    // A patch that is no longer listed is not selected: no other row stands in for it.
    if (same != shown.end())
        list.selectRow ((int) (same - shown.begin()));
    else
        list.deselectAllRows();
    if (rowNames() != rowsBefore || list.getSelectedRow() != rowBefore)
        list.repaint();
}

juce::StringArray PatchBrowser::rowNames() const
{
    juce::StringArray names;
    for (const auto& e : shown)
        names.add (e.name);
    return names;
}

// The pointer is good only until the next rebuild. No selection (-1) or a row past the end gives
// null.
const SoundEntry* PatchBrowser::selectedEntry() const
{
    const int row = list.getSelectedRow();
    return juce::isPositiveAndBelow (row, shown.size()) ? &shown[(size_t) row] : nullptr;
}

void PatchBrowser::selectLimited (int row)
{
    // An empty list leaves the range 0 to 0, so callers check selectedEntry afterwards.
    list.selectRow (juce::jlimit (0, std::max ((int) shown.size() - 1, 0), row));
}

void PatchBrowser::moveSelection (int direction)
{
    // No selection counts as -1, so down goes to row 0 and up is held at 0. In a list of five,
    // down from row 4 stays there.
    list.selectRow (juce::jlimit (0, std::max ((int) shown.size(), 1) - 1, list.getSelectedRow() + direction));
}

void PatchBrowser::listUsed()
{
    if (onListUsed != nullptr)
        onListUsed();
}

void PatchBrowser::up()
{
    listUsed();
    moveSelection (-1);
}

void PatchBrowser::down()
{
    listUsed();
    moveSelection (1);
}

void PatchBrowser::chooseSource (Source s)
{
    if (s == source)
        return;
    putBack();
    source = s;
    rebuild();
    // rebuild may have found the old patch in the new source, yet a fresh source starts with
    // nothing selected. The negative row this reports is ignored by rowSelected.
    list.deselectAllRows();
    window.say (s == Source::preset ? presetsMessage() : juce::String (rowOf (s).message));
}

void PatchBrowser::stepSource (int direction)
{
    if (! window.isVisible() || window.shownPage() != Page::project)
        return;
    // Adding 2 modulo 3 is a step back without going negative: left from 0 gives 2, right from 2
    // gives 0.
    chooseSource ((Source) (((int) source + (direction >= 0 ? 1 : 2)) % 3));
}

void PatchBrowser::toggleOrder()
{
    if (source != Source::preset)
        return;
    byMachine = ! byMachine;
    rebuild();
    window.say (byMachine ? "PRESETS SOUNDS: BY MACHINE" : "PRESETS SOUNDS: BY PRESET");
}

juce::String PatchBrowser::presetsMessage() const
{
    auto text = "SOUNDS: PRESETS -- " + juce::String ((int) fromPresets.size()) + " SOUNDS";
    if (! skippedPresets.isEmpty())
        text << ", " << skippedPresets.size() << " PRESET(S) SKIPPED";
    return text;
}

void PatchBrowser::layout (const Layout& zones, bool isShown)
{
    list.setBounds (zones.soundList);
    list.setVisible (isShown);
}

void PatchBrowser::themeChanged (const Theme& theme)
{
    colourList (list, theme);
}

void PatchBrowser::paintHeader (juce::Graphics& g, const Theme& theme, juce::Rectangle<int> zone, int textWidth) const
{
    drawSectionHeader (g, theme, zone,
                       "PATCHES  " + juce::String (rowOf (source).name) + "  (" + juce::String ((int) shown.size()) + ")",
                       std::max (0, textWidth));
}

bool PatchBrowser::paintButton (juce::Graphics& g, const Theme& theme, const juce::String& id, juce::Rectangle<int> zone,
                                const juce::String& label) const
{
    // Only the current source's button is drawn here; the other two end in false.
    if (id == rowOf (source).button)
        drawInvertedBox (g, theme, zone, label, 16.0f);
    else if (id == "srcTri")
    {
        // For other sources the button is still claimed, but nothing is drawn.
        if (source == Source::preset)
            drawOutlinedBox (g, theme, zone, byMachine ? "BY MACHINE" : "BY PRESET", 16.0f);
    }
    else if (id == "saveSound")
    {
        // The same test as in savePatch: an entry that carries its sound is what gets saved,
        // otherwise the selected track is.
        const auto* e = selectedEntry();
        drawOutlinedBox (g, theme, zone, e != nullptr && e->sound != nullptr ? "TO MY SOUNDS" : label, 16.0f);
    }
    else
        return false;
    return true;
}
} // namespace tarvo::ui::project
