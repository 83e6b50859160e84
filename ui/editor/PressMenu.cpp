// The press menu of a clipboard target: the target's own section (track, step
// or page of 16 steps), then copy, paste, duplicate, clear and clear locks.
#include "ui/editor/SkinEditor.h"

#include "editing/KnobTables.h"
#include "machines/MachineRegistry.h"
#include "ui/bar/MidiMenu.h"
#include "ui/editor/StepMenu.h"
#include "ui/editor/TrackMenu.h"

namespace tarvo::ui::panel
{
namespace
{
using tarvo::ClipKind;

constexpr int kMessageTicks = 45;
constexpr int kTracks = 16;
// Steps count from 0, so this allows 64 of them.
constexpr int kLastStep = 63;

// header marks a title row that does nothing. These values are stored in the entries and are not
// menu ids, which come from an entry's position.
enum Verb : int { header = -1, copy = 0, paste = 1, clear = 2, duplicate = 3, clearLocks = 4 };

// These kinds are offered "Clear locks" as well as "Duplicate".
bool duplicateOffered (ClipKind k)
{
    return k == ClipKind::track || k == ClipKind::pattern || k == ClipKind::step || k == ClipKind::page;
}

bool isMidiItem (int result) { return result >= MidiMenu::kLearn && result <= MidiMenu::kLearnMode; }

juce::String trackText (int track) { return juce::String (track + 1); }
} // namespace

// The choice arrives later, when the editor may be gone. The SafePointer is then null and the
// choice is dropped, as is result 0, which a menu gives when it is dismissed.
void SkinEditor::showMenu (const MenuTarget& target, juce::PopupMenu menu, juce::PopupMenu::Options options,
                           std::function<void (SkinEditor&, int)> chosen)
{
    juce::Component::SafePointer<SkinEditor> safe (this);
    menuShow (target, std::move (menu), options, [safe, chosen] (int result) {
        if (safe != nullptr && result != 0)
            chosen (*safe, result);
    });
}

juce::PopupMenu::Options SkinEditor::menuAt (juce::Point<int> screenPoint)
{
    // A one-pixel area makes the menu open at the pressed point.
    return juce::PopupMenu::Options().withTargetScreenArea ({ screenPoint.x, screenPoint.y, 1, 1 });
}

// Builds the entries once and hands the same list to the menu and to the callback, so a chosen id
// still finds its entry even if the clipboard changes while the menu is open.
void SkinEditor::openPressMenu (ClipKind kind, int index, juce::Point<int> screenPoint)
{
    const auto entries = pressMenuEntries (kind, index);
    auto menu = buildPressMenu (kind, index, entries);
    // Taken and cleared in one step, so that a later menu does not show the sections of this
    // control.
    const auto id = std::exchange (contextId, {});
    if (id.isNotEmpty())
    {
        menu.addSeparator();
        MidiMenu::add (menu, processor.getMidiLearn(), id);
        addKeySection (menu, id);
    }
    showMenu ({ "press", id, kind, index }, std::move (menu), menuAt (screenPoint),
              [entries, kind, index, id] (SkinEditor& editor, int result) {
                  // MIDI items are tried first, then the key section, and only what neither takes
                  // is read as a menu choice.
                  if (isMidiItem (result) && id.isNotEmpty())
                      editor.applyMidiMenu (result, id);
                  else if (! editor.applyKeySection (result, id))
                      editor.applyMenuChoice (result, kind, index, entries);
              });
}

// The order of this list decides the menu ids, so building and applying must use the same list.
SkinEditor::PressEntries SkinEditor::pressMenuEntries (ClipKind kind, int index) const
{
    juce::String title;
    switch (kind)
    {
        case ClipKind::track: title = "TRACK " + trackText (index); break;
        case ClipKind::pattern:
            title = "PATTERN " + PatternBank::patternName (processor.getClipboardEditing().targetPattern (index));
            break;
        case ClipKind::machine: title = "MACHINE"; break;
        case ClipKind::sound: title = "SOUND"; break;
        case ClipKind::step: title = "STEP " + juce::String (index + 1); break;
        case ClipKind::knobPage:
        {
            const int page = processor.getPanel().trackPage.load();
            // Only pages 1 to 3 are looked up by name; any other value shows as "SYNT".
            title = "PAGE " + juce::String (page >= 1 && page <= 3 ? tarvo::trackPageName (page) : "SYNT");
            break;
        }
        case ClipKind::page: title = "PAGE " + juce::String (index + 1); break;
        case ClipKind::none: break;
    }
    // Paste stays in the menu but is greyed out unless the clipboard holds the same kind as the
    // target.
    const bool pasteFits = processor.getClipboard().content.kind == kind;
    PressEntries entries { { title, true, kind, index, header },
                           { "Copy", true, kind, index, copy },
                           { "Paste", pasteFits, kind, index, paste } };
    if (duplicateOffered (kind))
        entries.push_back ({ "Duplicate", true, kind, index, duplicate });
    entries.push_back ({ "Clear", true, kind, index, clear });
    if (duplicateOffered (kind))
        entries.push_back ({ "Clear locks", true, kind, index, clearLocks });
    return entries;
}

// Text shown beside the item only; no key is bound here. Verbs without a case, such as duplicate,
// show nothing.
juce::String SkinEditor::verbShortcut (int verb)
{
    switch (verb)
    {
        case copy: return "Ctrl+C";
        case paste: return "Ctrl+V";
        case clear: return "Ctrl+X";
        case clearLocks: return juce::String (juce::CharPointer_UTF8 ("\xe2\x87\xa7\xe2\x8c\xab"));
        default: return {};
    }
}

// The target's own section comes first, if its kind has one, and the clipboard entries follow
// under their title.
juce::PopupMenu SkinEditor::buildPressMenu (ClipKind kind, int index, const PressEntries& entries)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&look);
    if (kind == ClipKind::track)
        addTrackSection (menu, index);
    else if (kind == ClipKind::step)
        StepMenu::add (menu, processor.getPatterns(), processor.getLive().selectedTrack.load(), index, &look);
    else if (kind == ClipKind::page)
        addPageSection (menu);

    // A separator goes before each title except the first.
    bool firstHeader = true;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        if (entry.verb == header)
        {
            if (! firstHeader)
                menu.addSeparator();
            menu.addSectionHeader (entry.text);
            firstHeader = false;
            continue;
        }
        juce::PopupMenu::Item item (entry.text);
        // The id is the position plus one, since 0 means dismissed. Titles use up a position too:
        // for a track the title is at 0, so Copy gets 2, Paste 3, Duplicate 4 and Clear 5, while
        // for a machine, without Duplicate, Clear gets 4.
        item.itemID = (int) i + 1;
        item.isEnabled = entry.enabled;
        item.shortcutKeyDescription = verbShortcut (entry.verb);
        menu.addItem (item);
    }
    return menu;
}

void SkinEditor::addTrackSection (juce::PopupMenu& menu, int track)
{
    const int machine = processor.getMachines().requested (track);
    // Checked before the registry is asked; a number outside it shows as "--".
    const bool known = machine >= 0 && machine < MachineRegistry::count();
    menu.addSubMenu ("Machine: " + juce::String (known ? MachineRegistry::get (machine).code : "--"), machineMenu (track));
    menu.addSubMenu ("Sample", sampleMenu (track));
    // The last argument ticks the item while the track is muted.
    menu.addItem (kMuteTrackId, "Mute track " + trackText (track), true, trackMuted (track));
    menu.addItem (kLearnPadNoteId, "Learn MIDI note");
    TrackMenu::add (menu, { processor.getPatterns(), processor.getPatternEditing(), processor.getPitch() }, track, &look);
    menu.addSeparator();
}

// Sorts the id by range, and the first range that matches wins, so the ranges of the page, track,
// step, entry and machine items must not overlap. Items that belong to another kind of target
// return without a message or a repaint.
void SkinEditor::applyMenuChoice (int result, ClipKind kind, int index, const PressEntries& entries)
{
    if (result < 1)
        return;
    // Track items need a track target with an index of 0 to 15; the branches for them return early
    // otherwise.
    const bool trackScope = kind == ClipKind::track && index >= 0 && index < kTracks;
    juce::String text;
    if (isPageItem (result))
    {
        // Page items end here, without the shared message and repaint below.
        if (kind == ClipKind::page)
            applyPageItem (result);
        return;
    }
    if (result >= TrackMenu::kFirstId && result <= TrackMenu::kLastId)
    {
        if (! trackScope)
            return;
        text = applyTrackItem (result, index);
    }
    else if (result >= StepMenu::kFirstId && result <= StepMenu::kLastId)
    {
        if (kind != ClipKind::step || index < 0 || index > kLastStep)
            return;
        text = applyStepItem (result, index);
    }
    else if (result == kLearnPadNoteId || result == kLoadSampleId || result == kMuteTrackId)
    {
        if (! trackScope)
            return;
        // Choosing a sample returns at once, so no message is shown from here.
        if (result == kLoadSampleId)
            return chooseTrackSample (index);
        if (result == kLearnPadNoteId)
        {
            processor.getLive().selectedTrack.exchange (index);
            processor.getMidiInput().learnArmed.exchange (-1);
            processor.getMidiInput().padNoteLearn.exchange (index);
            text = "SLOT " + trackText (index) + " : PLAY A NOTE";
        }
        else
        {
            processor.getPatternEditing().toggleTrackMute (index);
            // Read after the toggle, so the text tells the new state.
            text = "TRK " + trackText (index) + (trackMuted (index) ? " MUTE" : " ON");
        }
    }
    else if (result <= (int) entries.size())
    {
        // Undoes the plus one from building: result 5 on a track is entries[4], Clear.
        const auto& e = entries[(size_t) result - 1];
        auto& clip = processor.getClipboardEditing();
        switch (e.verb)
        {
            case copy: text = clip.copy (e.kind, e.index); break;
            case paste: text = clip.paste (e.kind, e.index); break;
            case duplicate: text = clip.duplicate (e.kind, e.index); break;
            case clearLocks: text = clip.clearLocks (e.kind, e.index); break;
            case clear: text = clip.clear (e.kind, e.index); break;
            // A title row is no action and leaves without a message.
            default: return;
        }
    }
    else if (result >= kMachineBase && result < kMachineBase + MachineRegistry::count())
    {
        if (! trackScope)
            return;
        // Machine ids start at kMachineBase, so taking it off gives the registry's number.
        processor.getMachines().select (index, result - kMachineBase);
        text = "TRACK " + trackText (index) + ": " + MachineRegistry::get (result - kMachineBase).code;
    }
    else
        return;
    showMessage (text, kMessageTicks);
    repaint();
}

juce::String SkinEditor::applyTrackItem (int result, int track)
{
    return TrackMenu::apply (result, { processor.getPatterns(), processor.getPatternEditing(), processor.getPitch() }, track);
}

// A step item sets every selected pad's step when the pressed step is one of them.
juce::String SkinEditor::applyStepItem (int result, int step)
{
    auto& editing = processor.getPatternEditing();
    const int track = processor.getLive().selectedTrack.load();
    const auto& knobs = processor.getKnobs();
    // The selection bits count only while the selection is active.
    const auto selected = [this] (int pad) { return pressState.selectionActive() && (pressState.selectedSteps() >> pad & 1) != 0; };
    bool onSelection = false;
    // Looks for the pressed step among the selected pads, each turned into its step by targetStep.
    for (int pad = 0; pad < 16; ++pad)
        onSelection = onSelection || (selected (pad) && knobs.targetStep (pad) == step);
    // A step outside the selection is changed alone, and the selection stays untouched.
    if (! onSelection)
        return StepMenu::apply (result, editing, track, step);
    int set = 0;
    // Pads that lead past the last step are skipped and not counted. With pads 0, 1 and 2 selected
    // and the step of pad 1 pressed, all three are set and the text is "3 STEPS SET".
    for (int pad = 0; pad < 16; ++pad)
        if (selected (pad) && knobs.targetStep (pad) <= kLastStep)
        {
            // The text of each single change is dropped; the count stands for all of them.
            StepMenu::apply (result, editing, track, knobs.targetStep (pad));
            ++set;
        }
    return juce::String (set) + " STEPS SET";
}
} // namespace tarvo::ui::panel
