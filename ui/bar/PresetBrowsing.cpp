// The bar's preset browsing: PRESET < and >, the arrow keys' kit and pattern browsing,
// loading a listed preset, its favourite star, a new preset and the preset field.
#include "ui/bar/PresetBrowsing.h"

#include "editing/LetterCase.h"
#include "ui/bar/BarLabels.h"
#include "ui/bar/PresetNaming.h"

namespace tarvo::ui
{
namespace
{
// What a browse says before and after the preset's name.
juce::String browsePrefix (PresetPart part)
{
    return part == PresetPart::whole ? "PRESET " : part == PresetPart::kit ? "KIT " : "PATTERN ";
}

juce::String browseTail (PresetPart part)
{
    return part == PresetPart::whole ? "  -- SOUNDS + PATTERNS, THE WHOLE STATE" : "  -- THE REST IS UNTOUCHED";
}

// Favourites first, each group in list order.
juce::Array<juce::File> favouritesFirst (const juce::Array<juce::File>& list)
{
    // With b and d as favourites, the list a b c d becomes b d a c.
    juce::Array<juce::File> order, others;
    for (const auto& f : list)
        (PresetSaving::isFavourite (f) ? order : others).add (f);
    order.addArray (others);
    return order;
}

struct FaultText
{
    PresetLoading::LoadFault fault;
    const char* text;
};
const FaultText kFaultTexts[] = {
    { PresetLoading::LoadFault::unreadable, "UNREADABLE" },
    { PresetLoading::LoadFault::notXml, "NOT XML" },
    { PresetLoading::LoadFault::tooDeep, "ELEMENTS NESTED TOO DEEP" },
    { PresetLoading::LoadFault::tooManyNames, "TOO MANY DIFFERENT NAMES" },
    { PresetLoading::LoadFault::notPreset, "NOT A PRESET" },
    { PresetLoading::LoadFault::notApplied, "COULD NOT BE APPLIED" },
};

// Why a preset did not load, in words.
juce::String faultText (PresetLoading::LoadFault fault)
{
    // A fault without an entry, such as `none`, gives an empty text.
    for (const auto& t : kFaultTexts)
        if (t.fault == fault)
            return t.text;
    return {};
}

// "LOAD FAILED: NAME -- WHY".
juce::String failedText (const juce::File& preset, PresetLoading::LoadFault fault)
{
    return "LOAD FAILED: " + inCapitals (preset.getFileNameWithoutExtension()) + " -- " + faultText (fault);
}

// The position in `to` of entry p of `from`; -1 when p lies outside `from` or the entry is absent.
int translate (int p, const juce::Array<juce::File>& from, const juce::Array<juce::File>& to)
{
    // The file itself links the two orders: position 2 of a b c is c, which in c a b is position
    // 0.
    return p >= 0 && p < from.size() ? to.indexOf (from.getReference (p)) : -1;
}
} // namespace

PresetBrowsing::PresetBrowsing (PresetTools presetTools, BarPresetList& presetList, BarCommands& commands,
                                juce::Label& presetField, BarHost& host, std::function<void (int)> importHook)
    : tools (presetTools), list (presetList), field (presetField), bar (host), importChosen (std::move (importHook))
{
    commands.button (BarSlot::presetPrev).onClick = [this] { stepPreset (-1); };
    commands.button (BarSlot::presetNext).onClick = [this] { stepPreset (+1); };
    // Opening the editor swaps the display text for the file's name; a finished edit that changed
    // the text is then read from the label as the new name.
    field.onEditorShow = [this] { presetEditorShown(); };
    field.onTextChange = [this] { renameCurrentPreset (field.getText()); };
}

void PresetBrowsing::stepPreset (int direction)
{
    list.rebuild();
    const auto& presets = list.files();
    const int n = presets.size();
    if (n == 0)
        return bar.say ("NO PRESETS");
    // After a preset that failed to load, the next step starts from it, not from the current one.
    const bool pastFailure = failedStep.from == list.current() && list.lists (failedStep.preset);
    // A remembered failure counts only while the preset that was current at the time still is, and
    // the failed one is still listed. After any other load the step starts from the current preset
    // again.
    const int c = presets.indexOf (pastFailure ? failedStep.preset : list.current());
    // With no starting point in the list, < begins at the last preset and > at the first.
    int m = direction <= 0 ? n - 1 : 0;
    juce::String suffix;
    if (c >= 0)
    {
        // The remainder of a negative number is negative in C++, hence the added n: from 0 back by
        // 1 among 5 gives (-1 + 5) % 5 = 4.
        m = ((c + direction) % n + n) % n;
        // Landing on the far side of the start means the step went round the end. A list of one
        // lands on itself and is not called wrapped.
        if ((direction > 0 && m < c) || (direction < 0 && m > c))
            suffix = "  (WRAPPED)";
    }
    // Both files are taken as values before loading, which rebuilds the list and may change the
    // current preset.
    const auto target = presets[m];
    const auto from = list.current();
    // Success clears the memory; a failure keeps the target so that the next step goes on past it
    // instead of trying it again.
    failedStep = loadListedPreset (target, suffix) ? FailedStep {} : FailedStep { target, from };
}

void PresetBrowsing::browsePresets (PresetPart part, int delta)
{
    list.rebuild();
    const auto presets = list.files();
    if (presets.isEmpty())
        return bar.say ("NO PRESETS");
    // browse() walks this order, whereas the stored positions count in the plain list, so they are
    // translated before the call and back after it.
    const auto order = favouritesFirst (presets);
    auto& loading = tools.loading;
    // The positions live between calls as positions in the preset list.
    int kit = translate (loading.kitPosition(), presets, order);
    int pattern = translate (loading.patternPosition(), presets, order);
    // A whole-preset browse starts both positions from the current preset if it is listed;
    // otherwise they stay where kit and pattern browsing left them.
    if (part == PresetPart::whole)
        if (const int current = order.indexOf (list.current()); current >= 0)
            kit = pattern = current;
    loading.setBrowsePositions (kit, pattern);
    bool wrapped = false;
    auto fault = PresetLoading::LoadFault::none;
    const bool ok = loading.browse (part, delta, order, &wrapped, &fault);
    // Example: the list a b c with c as favourite is browsed as c a b. Kit position 1 (b) goes in
    // as 2; should browse() leave it at 0 (c), 2 is stored. This must happen on failure too, or
    // later calls would read the position in the wrong order.
    loading.setBrowsePositions (translate (loading.kitPosition(), order, presets),
                                translate (loading.patternPosition(), order, presets));
    // A preset that failed holds the position all the same: the next press goes past it.
    const int i = part == PresetPart::patterns ? loading.patternPosition() : loading.kitPosition();
    // A position of -1 or past the end gives an empty file rather than a wrong name.
    const auto preset = i >= 0 && i < presets.size() ? presets[i] : juce::File();
    if (! ok)
        return bar.say (failedText (preset, fault));
    bar.showFields();
    bar.say (browsePrefix (part) + inCapitals (preset.getFileNameWithoutExtension()) + (wrapped ? "  (WRAPPED)" : "")
             + browseTail (part) + unreadSamplesText (loading.unreadSamples(), TrackNamed::perSample));
}

bool PresetBrowsing::loadListedPreset (const juce::File& preset, const juce::String& suffix)
{
    // The list is renewed first, since the caller may hold a file from an older one, for instance
    // from a menu that has been open for a while.
    list.rebuild();
    if (! list.lists (preset))
    {
        bar.say ("NO SUCH PRESET");
        return false;
    }
    // Filled in by load() when it fails, and used only for the message.
    auto fault = PresetLoading::LoadFault::none;
    if (! tools.loading.load (preset, PresetPart::whole, &fault))
    {
        bar.say (failedText (preset, fault));
        return false;
    }
    sayLoaded (preset, suffix);
    return true;
}

void PresetBrowsing::sayLoaded (const juce::File& preset, const juce::String& suffix)
{
    bar.showFields();
    bar.say ("PRESET " + inCapitals (preset.getFileNameWithoutExtension()) + suffix + "  -- SOUNDS + PATTERNS, THE WHOLE STATE"
             + unreadSamplesText (tools.loading.unreadSamples(), TrackNamed::perSample));
}

bool PresetBrowsing::toggleListedFavourite (const juce::File& preset)
{
    list.rebuild();
    // A preset no longer listed is not touched; the answer is its star as it stands.
    if (! list.lists (preset))
        return PresetSaving::isFavourite (preset);
    // Tells a failed write apart from a star switched off, as `on` alone cannot.
    bool written = false;
    const bool on = tools.saving.toggleFavourite (preset, &written);
    const auto name = inCapitals (preset.getFileNameWithoutExtension());
    if (! written)
        bar.say ("FAVOURITE NOT CHANGED: " + name + " -- THE FILE COULD NOT BE READ OR WRITTEN");
    else
        bar.say (on ? "FAVOURITE: " + name : "NOT A FAVOURITE ANY MORE: " + name);
    return on;
}

void PresetBrowsing::newPreset()
{
    const bool ok = tools.loading.newPreset();
    bar.say (ok ? "NEW PRESET -- SAVE ASKS FOR A NAME, UNDO BRINGS BACK WHAT WAS THERE" : "NEW PRESET FAILED");
    // Refreshed after a failure too, so the fields follow whatever state is there.
    bar.showFields();
}

// Preset field ----------------------------------------------------------------------

void PresetBrowsing::showField()
{
    // The number is the place in the list, counted from 1 and padded to two digits: index 4 shows
    // as 05, index 99 as 100. A current preset missing from the list shows as none.
    const auto& presets = list.files();
    const int i = presets.indexOf (list.current());
    setTextIfChanged (field, i < 0 ? juce::String ("--  NONE")
                                   : juce::String (i + 1).paddedLeft ('0', 2) + "  "
                                         + inCapitals (presets[i].getFileNameWithoutExtension()));
}

// A plain click on the preset field, without a drag, opens the menu.
void PresetBrowsing::fieldMouseUp (const juce::MouseEvent& e)
{
    // The component check leaves out clicks that come from anything but the label itself, and a
    // click during an edit belongs to the editor.
    if (e.eventComponent == &field && ! e.mods.isPopupMenu() && ! e.mouseWasDraggedSinceMouseDown()
        && ! field.isBeingEdited())
        openPresetMenu();
}

bool PresetBrowsing::startRename()
{
    const auto preset = list.current();
    if (! preset.existsAsFile())
    {
        sayNoFile (preset);
        return false;
    }
    // Opening runs presetEditorShown() through onEditorShow, which fills in the text. The result
    // says whether an editor is really open.
    field.showEditor();
    return field.isBeingEdited();
}

void PresetBrowsing::sayNoFile (const juce::File& preset)
{
    // An empty file means there never was a preset here; a path without a file means it was
    // deleted or moved.
    bar.say (preset == juce::File() ? juce::String ("NO PRESET LOADED -- SAVE AS FIRST")
                                    : "PRESET FILE GONE: " + inCapitals (preset.getFileNameWithoutExtension())
                                          + " -- SAVE AS TO KEEP IT");
    bar.showFields();
}

// The editor stays open whatever happens here: closing it inside its own shown
// callback leaves the label giving focus to a deleted editor.
void PresetBrowsing::presetEditorShown()
{
    auto* editor = field.getCurrentTextEditor();
    const auto preset = list.current();
    if (editor == nullptr || ! preset.existsAsFile())
        return;
    // The label shows a number and capitals, which must not end up in the new name, so the editor
    // gets the file's real name. `false` suppresses the editor's change message.
    editor->setText (preset.getFileNameWithoutExtension(), false);
    editor->setJustification (juce::Justification::centred);
    editor->selectAll();
}

bool PresetBrowsing::renameCurrentPreset (const juce::String& name)
{
    const auto preset = list.current();
    // Checked again although startRename() did so, because the file can vanish while the editor is
    // open.
    if (! preset.existsAsFile())
    {
        sayNoFile (preset);
        return false;
    }
    auto outcome = PresetSaving::Naming::done;
    const juce::File renamed (tools.saving.rename (preset, name, &outcome));
    if (renamed.existsAsFile())
    {
        // The new name can change the preset's place in the list, so the list is renewed before
        // the fields show its number.
        list.forget();
        list.rebuild();
        bar.showFields();
        bar.say ("RENAMED: " + inCapitals (renamed.getFileNameWithoutExtension()));
        return true;
    }
    bar.say (namingText (outcome, ""));
    // The label still holds the rejected text, so the fields are refreshed on failure as well.
    bar.showFields();
    return false;
}
} // namespace tarvo::ui
