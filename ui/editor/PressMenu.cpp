// The press menu of a clipboard target: the target's own section (track, step
// or page of 16 steps), then copy, paste, duplicate, clear and clear locks.
#include "ui/editor/PressMenu.h"

#include "editing/KnobTables.h"
#include "machines/MachineRegistry.h"
#include "ui/bar/MidiMenu.h"
#include "ui/editor/MachineMenu.h"
#include "ui/editor/StepMenu.h"
#include "ui/editor/TrackMenu.h"

namespace tarvo::ui::panel
{
namespace
{
using tarvo::ClipKind;

constexpr int kMessageTicks = 45;
constexpr int kTracks = 16;
constexpr int kLastStep = 63;

bool duplicateOffered (ClipKind k)
{
    return k == ClipKind::track || k == ClipKind::pattern || k == ClipKind::step || k == ClipKind::page;
}

bool isMidiItem (int result) { return result >= MidiMenu::kLearn && result <= MidiMenu::kLearnMode; }

juce::String trackText (int track) { return juce::String (track + 1); }
} // namespace

PressMenu::PressMenu (const Parts& processorParts, const Sections& menuSections, const PressState& pressState,
                      PanelView& panelView, MenuRoad& menuRoad)
    : parts (processorParts), sections (menuSections), presses (pressState), view (panelView), road (menuRoad)
{
}

void PressMenu::open (ClipKind kind, int index, juce::Point<int> screenPoint, const juce::String& id)
{
    const auto list = entries (kind, index);
    auto menu = build (kind, index, list);
    if (id.isNotEmpty())
    {
        menu.addSeparator();
        MidiMenu::add (menu, parts.learn, id);
        sections.controls.addKeySection (menu, id);
    }
    road.show ({ "press", id, kind, index }, std::move (menu), MenuRoad::at (screenPoint),
               [this, list, kind, index, id] (int result) {
                   if (isMidiItem (result) && id.isNotEmpty())
                       sections.controls.applyMidiMenu (result, id);
                   else if (! sections.controls.applyKeySection (result, id))
                       apply (result, kind, index, list);
               });
}

void PressMenu::openMachineMenu (int track, juce::Point<int> screenPoint)
{
    road.show ({ "machine", {}, ClipKind::track, track },
               MachineMenu::machines (track, parts.machines.requested (track), &road.look()), MenuRoad::at (screenPoint),
               [this, track] (int result) { apply (result, ClipKind::track, track, entries (ClipKind::track, track)); });
}

PressMenu::Entries PressMenu::entries (ClipKind kind, int index) const
{
    juce::String title;
    switch (kind)
    {
        case ClipKind::track: title = "TRACK " + trackText (index); break;
        case ClipKind::pattern:
            title = "PATTERN " + PatternBank::patternName (parts.clipboardEditing.targetPattern (index));
            break;
        case ClipKind::machine: title = "MACHINE"; break;
        case ClipKind::sound: title = "SOUND"; break;
        case ClipKind::step: title = "STEP " + juce::String (index + 1); break;
        case ClipKind::knobPage:
        {
            const int page = parts.panel.trackPage.load();
            title = "PAGE " + juce::String (page >= 1 && page <= 3 ? tarvo::trackPageName (page) : "SYNT");
            break;
        }
        case ClipKind::page: title = "PAGE " + juce::String (index + 1); break;
        case ClipKind::none: break;
    }
    const bool pasteFits = parts.clipboard.content.kind == kind;
    Entries list { { title, true, kind, index, header },
                   { "Copy", true, kind, index, copy },
                   { "Paste", pasteFits, kind, index, paste } };
    if (duplicateOffered (kind))
        list.push_back ({ "Duplicate", true, kind, index, duplicate });
    list.push_back ({ "Clear", true, kind, index, clear });
    if (duplicateOffered (kind))
        list.push_back ({ "Clear locks", true, kind, index, clearLocks });
    return list;
}

juce::String PressMenu::verbShortcut (int verb)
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

juce::PopupMenu PressMenu::build (ClipKind kind, int index, const Entries& list)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&road.look());
    if (kind == ClipKind::track)
        addTrackSection (menu, index);
    else if (kind == ClipKind::step)
        StepMenu::add (menu, parts.patterns, parts.live.selectedTrack.load(), index, &road.look());
    else if (kind == ClipKind::page)
        sections.page.add (menu);

    bool firstHeader = true;
    for (size_t i = 0; i < list.size(); ++i)
    {
        const auto& entry = list[i];
        if (entry.verb == header)
        {
            if (! firstHeader)
                menu.addSeparator();
            menu.addSectionHeader (entry.text);
            firstHeader = false;
            continue;
        }
        juce::PopupMenu::Item item (entry.text);
        item.itemID = (int) i + 1;
        item.isEnabled = entry.enabled;
        item.shortcutKeyDescription = verbShortcut (entry.verb);
        menu.addItem (item);
    }
    return menu;
}

void PressMenu::addTrackSection (juce::PopupMenu& menu, int track)
{
    const int machine = parts.machines.requested (track);
    const bool known = machine >= 0 && machine < MachineRegistry::count();
    auto* look = &road.look();
    menu.addSubMenu ("Machine: " + juce::String (known ? MachineRegistry::get (machine).code : "--"),
                     MachineMenu::machines (track, machine, look));
    menu.addSubMenu ("Sample", MachineMenu::samples (machine, look));
    menu.addItem (kMuteTrackId, "Mute track " + trackText (track), true, trackMuted (track));
    menu.addItem (kLearnPadNoteId, "Learn MIDI note");
    TrackMenu::add (menu, { parts.patterns, parts.editing, parts.pitch }, track, look);
    menu.addSeparator();
}

void PressMenu::apply (int result, ClipKind kind, int index, const Entries& list)
{
    if (result < 1)
        return;
    const bool trackScope = kind == ClipKind::track && index >= 0 && index < kTracks;
    juce::String text;
    if (PageMenu::isPageItem (result))
    {
        if (kind == ClipKind::page)
            sections.page.apply (result);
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
    else if (result == kLearnPadNoteId || result == MachineMenu::kLoadSampleId || result == kMuteTrackId)
    {
        if (! trackScope)
            return;
        if (result == MachineMenu::kLoadSampleId)
            return sections.samples.choose (index);
        if (result == kLearnPadNoteId)
        {
            parts.live.selectedTrack.exchange (index);
            parts.input.learnArmed.exchange (-1);
            parts.input.padNoteLearn.exchange (index);
            text = "SLOT " + trackText (index) + " : PLAY A NOTE";
        }
        else
        {
            parts.editing.toggleTrackMute (index);
            text = "TRK " + trackText (index) + (trackMuted (index) ? " MUTE" : " ON");
        }
    }
    else if (result <= (int) list.size())
    {
        const auto& e = list[(size_t) result - 1];
        auto& clip = parts.clipboardEditing;
        switch (e.verb)
        {
            case copy: text = clip.copy (e.kind, e.index); break;
            case paste: text = clip.paste (e.kind, e.index); break;
            case duplicate: text = clip.duplicate (e.kind, e.index); break;
            case clearLocks: text = clip.clearLocks (e.kind, e.index); break;
            case clear: text = clip.clear (e.kind, e.index); break;
            default: return;
        }
    }
    else if (MachineMenu::isMachineItem (result))
    {
        if (! trackScope)
            return;
        parts.machines.select (index, result - MachineMenu::kMachineBase);
        text = "TRACK " + trackText (index) + ": " + MachineRegistry::get (result - MachineMenu::kMachineBase).code;
    }
    else
        return;
    view.showMessage (text, kMessageTicks);
    view.repaintAll();
}

juce::String PressMenu::applyTrackItem (int result, int track)
{
    return TrackMenu::apply (result, { parts.patterns, parts.editing, parts.pitch }, track);
}

// A step item sets every selected pad's step when the pressed step is one of them.
juce::String PressMenu::applyStepItem (int result, int step)
{
    auto& editing = parts.editing;
    const int track = parts.live.selectedTrack.load();
    const auto& knobs = parts.knobs;
    const auto selected = [this] (int pad) { return presses.selectionActive() && (presses.selectedSteps() >> pad & 1) != 0; };
    bool onSelection = false;
    for (int pad = 0; pad < 16; ++pad)
        onSelection = onSelection || (selected (pad) && knobs.targetStep (pad) == step);
    if (! onSelection)
        return StepMenu::apply (result, editing, track, step);
    int set = 0;
    for (int pad = 0; pad < 16; ++pad)
        if (selected (pad) && knobs.targetStep (pad) <= kLastStep)
        {
            StepMenu::apply (result, editing, track, knobs.targetStep (pad));
            ++set;
        }
    return juce::String (set) + " STEPS SET";
}
} // namespace tarvo::ui::panel
